/*
 * Tests three small value types by building them directly and comparing their rendered text:
 * Zel_Directory splitting a path on an exact separator and joining it with another,
 * Zel_Dependency's text form, and Zel_ResolutionID with the text of its list. The helpers below
 * turn Qt strings and directory parts into std::string values so that failed expectations print
 * readably. No test shares state with another.
 */
#include "Zel_Dependency.h"
#include "Zel_Directory.h"
#include "Zel_ResolutionID.h"
#include "Zel_ResolutionIDList.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string str(const QString& text)
{
    return text.toStdString();
}

// Iterates the directory to collect its parts, so one expectation can compare the whole split.
std::vector<std::string> parts(const Zel_Directory& dir)
{
    std::vector<std::string> out;
    for (const QString& part : dir)
        out.push_back(str(part));
    return out;
}

// Accepts any int, including values such as -1 and the int minimum, so the test can check that the
// type renders as a signed number.
Zel_Dependency::Zel_DependencyType type(int value)
{
    return static_cast<Zel_Dependency::Zel_DependencyType>(value);
}

} // namespace

TEST(Zel_DirectoryTest, SplitsOnTheExactSeparatorDropsEmptyPartsAndRendersWithAnySeparator)
{
    struct Row
    {
        // A null separator turns into a null QString through fromLatin1, which gives the
        // empty-separator row.
        const char *path, *separator;
        std::vector<std::string> parts;
        // In every row below, a path is rooted exactly when it starts with its separator.
        bool rooted;
        const char* rendered; // with "/"
    };
    // (fuzz_directories checks the rule on any path and separator.)
    const std::vector<Row> rows = {
        {"/a//b/", "/", {"a", "b"}, true, "/a/b"},
        // A slash is an ordinary character when the separator is a backslash.
        {"C:\\media/x\\y", "\\", {"C:", "media/x", "y"}, false, "C:/media/x/y"},
        {"::a::::b:c::", "::", {"a", "b:c"}, true, "/a/b:c"},
        // An empty separator keeps the path whole.
        {"/a/b", nullptr, {"/a/b"}, false, "/a/b"},
    };
    for (const Row& row : rows) {
        // The row's index is found by pointer difference, so a failure names its row.
        SCOPED_TRACE(testing::Message() << "row " << &row - rows.data());
        const Zel_Directory dir(QString::fromLatin1(row.path), QString::fromLatin1(row.separator));
        EXPECT_EQ(parts(dir), row.parts);
        EXPECT_EQ(dir.isRooted(), row.rooted);
        EXPECT_EQ(str(dir.toZelString(QStringLiteral("/"))), row.rendered);
    }
    // A rooted path renders as the separator followed by the parts joined with it: "/a/b" becomes
    // "::a::b".
    EXPECT_EQ(str(Zel_Directory(QStringLiteral("/a/b"), QStringLiteral("/")).toZelString(QStringLiteral("::"))),
              "::a::b");
}

TEST(Zel_DependencyTest, RendersMonikerUsageAndSignedType)
{
    const auto render = [](const char* moniker, const char* usage, int value) {
        // A null pointer means there is no moniker, and that renders as "<no moniker>".
        const boost::shared_ptr<QString> text(moniker ? new QString(QString::fromLatin1(moniker)) : nullptr);
        return str(Zel_Dependency(text, QString::fromLatin1(usage), type(value)).toZelString());
    };
    EXPECT_EQ(render(nullptr, "u", 2), "Zel_Dependency(<no moniker> u 2)");
    EXPECT_EQ(render("mon:1", "uses", -1), "Zel_Dependency(mon:1 uses -1)");
    EXPECT_EQ(render("", "", 0), "Zel_Dependency(  0)");
    // The literal is written as a subtraction because 2147483648 does not fit in an int; this
    // checks that the int minimum prints in full.
    EXPECT_EQ(render("m", "u", -2147483647 - 1), "Zel_Dependency(m u -2147483648)");
    EXPECT_EQ(str(Zel_Dependency().toZelString()), "Zel_Dependency(<no moniker>  0)");
}

TEST(Zel_ResolutionIDTest, RendersLabelAndIdentifierAndListsJoinWithOneLineFeed)
{
    const Zel_ResolutionID high(QStringLiteral("High"), QStringLiteral("17"));
    EXPECT_EQ(str(high.toZelString()), "Zel_ResolutionID(High:17)");
    EXPECT_EQ(str(Zel_ResolutionID().toZelString()), "Zel_ResolutionID(:)");
    EXPECT_EQ(str(Zel_ResolutionID(QStringLiteral("only label")).toZelString()), "Zel_ResolutionID(only label:)");

    Zel_ResolutionIDList list;
    // An empty list renders as an empty string, and two IDs are joined by one line feed with none
    // at the end.
    EXPECT_EQ(str(list.toZelString()), "");
    list.append(high);
    list.append(Zel_ResolutionID(QStringLiteral("Low"), QStringLiteral("3")));
    EXPECT_EQ(str(list.toZelString()), "Zel_ResolutionID(High:17)\nZel_ResolutionID(Low:3)");
}
