/*
 * Tests Zel_PropertyKeyInfo's text form, validity and equality, and how Zel_PropertyKeyInfoList
 * handles a second entry with a key it already holds. The info helper fixes the boolean and type
 * arguments, so the cases differ mostly in their names. The list test compares the capture's
 * orvLines with the single expected duplicate line, once with tracing off and once with it on.
 */
#include "TraceCapture.h"

#include "Zel_PropertyKeyInfo.h"
#include "Zel_PropertyKeyInfoList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string str(const QString& text)
{
    return text.toStdString();
}

Zel_PropertyKeyInfo info(const char* key, const char* display, const char* internal, int type = 3,
                         bool modifiable = true)
{
    // The modifiable switch goes third, followed by false, the internal name, the type, true and
    // false, which renders as "T:F:3:T:F" after the three names.
    return Zel_PropertyKeyInfo(QString::fromLatin1(key), QString::fromLatin1(display), modifiable, false,
                               QString::fromLatin1(internal), static_cast<Zel_PropertyKeyType>(type), true, false);
}

const char* const kDuplicateTapeNo = "ZEL: Zel_PropertyKeyInfoList::addIfKeyNotInList() Duplicate\n"
                                     "\tcurrent: Zel_PropertyKeyInfo(Tape:Tape Name:tape:T:F:3:T:F)\n"
                                     "\tnew:     Zel_PropertyKeyInfo(Tape:Tape No.:tape:T:F:3:T:F)";

} // namespace

TEST(Zel_PropertyKeyInfoTest, RendersFieldsFlagsAndTypeAndIsValidWithAllThreeNames)
{
    const Zel_PropertyKeyInfo tape = info("Tape", "Tape Name", "tape");
    // The text form lists the key, display and internal names, then the two flags before the type
    // as T/F, the type as its number, and then the last two flags.
    EXPECT_EQ(str(tape.toZelString()), "Zel_PropertyKeyInfo(Tape:Tape Name:tape:T:F:3:T:F)");
    const Zel_PropertyKeyInfo other(QStringLiteral("k"), QStringLiteral("d"), false, true, QStringLiteral("i"),
                                    static_cast<Zel_PropertyKeyType>(-12), false, true);
    EXPECT_EQ(str(other.toZelString()), "Zel_PropertyKeyInfo(k:d:i:F:T:-12:F:T)");
    EXPECT_EQ(str(Zel_PropertyKeyInfo().toZelString()), "Zel_PropertyKeyInfo(:::F:F:0:F:F)");
    EXPECT_TRUE(tape.isType(Zel_PropertyKeyType_AlternateResolution) && !tape.isType(Zel_PropertyKeyType_Resolution));
    EXPECT_TRUE(tape.isValid());
    // isValid requires all three names to be non-empty; the default, or any single blank name, is
    // invalid.
    for (const Zel_PropertyKeyInfo& invalid :
         {Zel_PropertyKeyInfo(), info("", "d", "i"), info("k", "", "i"), info("k", "d", "")})
        EXPECT_FALSE(invalid.isValid()) << str(invalid.toZelString());
}

TEST(Zel_PropertyKeyInfoTest, EqualityComparesAllEightFields)
{
    // The description with field `changed` (0 to 7, 8 for none) changed.
    const auto make = [](int changed) {
        // make(8) changes nothing and serves as the base; each field from 0 to 7 differs on its
        // own, so equality has to compare every field.
        const auto c = [changed](int field) { return changed == field; };
        return Zel_PropertyKeyInfo(c(0) ? "K" : "k", c(1) ? "D" : "d", !c(2), !c(3), c(4) ? "I" : "i",
                                   c(5) ? Zel_PropertyKeyType_AlternateResolution : Zel_PropertyKeyType_Resolution,
                                   !c(6), !c(7));
    };
    const Zel_PropertyKeyInfo base = make(8);
    EXPECT_TRUE(Zel_PropertyKeyInfo(base) == base && !(Zel_PropertyKeyInfo(base) != base));
    for (int field = 0; field < 8; ++field)
        EXPECT_TRUE(make(field) != base && !(make(field) == base)) << str(make(field).toZelString());
}

TEST(Zel_PropertyKeyInfoListTest, ADifferingDuplicateIsTracedOnlyWhileTracingIsOn)
{
    // (fuzz_key_infos checks the list's rules and the line's text with tracing on.)
    for (bool tracing : {false, true}) {
        TraceCapture capture(tracing);
        Zel_PropertyKeyInfoList list;
        // The second Tape entry differs only in its display name: the list keeps the first entry,
        // so the size stays 1, and with tracing on it writes one line showing the current and new
        // entries.
        list.addIfKeyNotInList(info("Tape", "Tape Name", "tape"));
        list.addIfKeyNotInList(info("Tape", "Tape No.", "tape"));
        EXPECT_EQ(list.size(), 1);
        EXPECT_EQ(capture.orvLines(),
                  tracing ? std::vector<std::string>{kDuplicateTapeNo} : std::vector<std::string>());
    }
}
