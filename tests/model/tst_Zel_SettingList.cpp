#include "Zel_SettingList.h"

#include "TraceCapture.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QDomImplementation>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

Zel_SettingList settings(const Pairs& pairs)
{
    Zel_SettingList list;
    for (const auto& pair : pairs)
        list.append(Zel_Setting(pair.first, pair.second));
    return list;
}

// Parses the text; fails the test when it is not well-formed XML.
QDomElement parse(const QString& xml)
{
    QDomDocument document;
    QString error;
    EXPECT_TRUE(document.setContent(xml, &error)) << error.toStdString() << " in\n" << xml.toStdString();
    return document.documentElement();
}

std::string str(const QString& text)
{
    return text.toStdString();
}

// The element's children as "tag=text(children)" words: the tree in one line.
std::string outline(const QDomElement& element)
{
    std::string words;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        words += (words.empty() ? "" : " ") + str(child.tagName());
        if (child.firstChild().isText())
            words += "=" + str(child.firstChild().toText().data());
        if (!child.firstChildElement().isNull())
            words += "(" + outline(child) + ")";
    }
    return words;
}

const QDateTime kMoment(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC);

} // namespace

TEST(Zel_SettingListTest, SettingsCompareRenderAndFindTheFirstKey)
{
    EXPECT_TRUE(Zel_Setting("k", "v") == Zel_Setting("k", "v") && !(Zel_Setting("k", "v") != Zel_Setting("k", "v")));
    EXPECT_TRUE(Zel_Setting("k", "v") != Zel_Setting("K", "v") && Zel_Setting("k", "v") != Zel_Setting("k", "V"));
    Zel_SettingList list = settings({{"k", "1"}, {"other", "x"}, {"k", "2"}});
    EXPECT_TRUE(list.findByKey("k") == Zel_Setting("k", "1") && list.findByKey("K") == Zel_Setting());
    list.addIfKeyNotInList(Zel_Setting("other", "changed"));
    list.addIfKeyNotInList(Zel_Setting("new", "n"));
    EXPECT_EQ(QStringLiteral("k:1\nother:x\nk:2\nnew:n"), static_cast<QString>(list));
    EXPECT_EQ(QString(), static_cast<QString>(Zel_SettingList()));
}

TEST(Zel_SettingListTest, XmlIsTheTreeOfTheDottedKeysInExactlyTheTextTheDomWrites)
{
    // Each level is the first child of that name, so intermediates are
    // shared and a leaf gains children through the first element of its
    // name; leaves keep their order; an empty key and the value of a key
    // ending in a dot make nothing. (fuzz_settings_xml compares whole texts
    // with what the DOM writes for the same tree.)
    // {root, settings as "key=value;...", outline}
    const std::vector<std::vector<const char*>> rows = {
        {"Settings", "", ""},
        {"my.Settings", "k=v", "k=v"},
        {"R", "a.b=1;a.d=2;a.b=3;x.y.z=v;a.b=4;x.y.w=w;leaf=first;leaf=second",
         "a(b=1 d=2 b=3 b=4) x(y(z=v w=w)) leaf=first leaf=second"},
        {"R", "a=x;a=second;a.b=y;a.b.c=z", "a=x(b=y(c=z)) a=second"},
        {"R", "=lost;p.=lost too;q.r.=also lost;s=", "p q(r) s"},
    };
    TraceCapture trace;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[2]);
        Pairs pairs;
        for (const QString& setting : QString::fromLatin1(row[1]).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            pairs.emplace_back(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        const QDomElement root = parse(settings(pairs).toXML(row[0], kMoment));
        EXPECT_EQ(QString::fromLatin1(row[0]), root.tagName());
        EXPECT_EQ(3, root.attributes().count());
        EXPECT_EQ(outline(root), row[2]);
    }
    // These are ordinary outcomes, not faults: no trace line.
    EXPECT_TRUE(trace.orvLines().empty());
}

TEST(Zel_SettingListTest, ValuesKeepWhatXmlCarriesWhateverTheDomPolicy)
{
    // Controls, non-characters and unpaired surrogates are left out, "]]>"
    // and markup are escaped, a surrogate pair kept, whatever QDom policy the
    // application has chosen. (fuzz_settings_xml checks every kind of unit.)
    QString value;
    for (char16_t unit :
         {u'x', u'\x01', u'\x1B', u'\xFFFE', u'\xFFFF', char16_t(0xD800), u'y', char16_t(0xDC00), u'\0'})
        value += QChar(unit);
    const QString kept
        = QStringLiteral("<tag attr=\"v\"> & 'q' ]]> &amp;\r\n\t") + QString::fromUtf8("\xF0\x9F\x98\x80");
    const Zel_SettingList list = settings({{"k", value + kept}});
    const QDomImplementation::InvalidDataPolicy policy = QDomImplementation::invalidDataPolicy();
    TraceCapture trace;
    for (int chosen = 0; chosen < 3; ++chosen) {
        QDomImplementation::setInvalidDataPolicy(static_cast<QDomImplementation::InvalidDataPolicy>(chosen));
        const QString xml = list.toXML("R", kMoment);
        QDomImplementation::setInvalidDataPolicy(policy);
        EXPECT_EQ(QStringLiteral("xy") + kept, parse(xml).firstChildElement("k").text()) << "policy " << chosen;
    }
    EXPECT_TRUE(trace.orvLines().empty());
}

TEST(Zel_SettingListTest, ModifyDateIsWrittenInSecondsThatSaturateAndDefaultsToNow)
{
    // (The text form, in the system locale's names, is checked by the locale
    // tests.) Outside the unsigned 32-bit range the stamp saturates instead
    // of wrapping.
    const std::vector<std::pair<QDateTime, const char*>> stamps
        = {{kMoment, "1000000000"},
           {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC), "4294967295"},
           {QDateTime(QDate(2106, 2, 7), QTime(6, 28, 14), Qt::UTC), "4294967294"}};
    for (const auto& stamp : stamps)
        EXPECT_EQ(stamp.second, str(parse(Zel_SettingList().toXML("R", stamp.first)).attribute("modifydateInt")));

    // No moment, or an invalid one: the current time in whole seconds.
    const qint64 before = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
    const Zel_SettingList empty;
    for (const QDomElement& stamped : {parse(empty.toXML("R")), parse(empty.toXML("R", QDateTime()))}) {
        const QString seconds = stamped.attribute("modifydateInt");
        EXPECT_LE(before, seconds.toLongLong()) << str(seconds);
        EXPECT_GE(QDateTime::currentDateTimeUtc().toSecsSinceEpoch(), seconds.toLongLong());
    }
}

TEST(Zel_SettingListTest, UnusableKeysAndRootNamesAreLeftOutWithOneTraceLineEach)
{
    TraceCapture trace;
    const QDomImplementation::InvalidDataPolicy policy = QDomImplementation::invalidDataPolicy();
    // Modifier letters first (Hawaiian, Armenian) are kept; the comma-below
    // letters of Romanian are not (Qt 6 reads "țara" as an invalid name), nor
    // the characters Qt 5's reader refuses (middle dot, estimate sign, end of
    // ayah), nor ':'. Nothing at all is made for a rejected key, not even its
    // valid levels.
    const QStringList rejected
        = QString::fromUtf8("a b|1x|x<y|ok.a b|bad one.ok|a..b|.|.x|-x|x&y|țara|a·b|℮|x۝|x:y")
              .split(QLatin1Char('|'));
    Pairs pairs = {{"good", "v"}};
    for (const QString& key : rejected + QString::fromUtf8("ʻōlelo.ʻāina|ՙx|_-.x").split(QLatin1Char('|')))
        pairs.emplace_back(key, "v");
    const QString xml = settings(pairs).toXML("R");
    EXPECT_EQ(policy, QDomImplementation::invalidDataPolicy());
    EXPECT_EQ(outline(parse(xml)), "good=v ʻōlelo(ʻāina=v) ՙx=v _-(x=v)") << str(xml);

    // A root name that is no XML name: no document at all.
    for (const char* root : {"bad root", "", "<R>"})
        EXPECT_EQ(QString(), settings({{"k", "v"}}).toXML(root)) << root;
    std::vector<std::string> expected; // trace lines are Latin-1
    for (const QString& key : rejected)
        expected.push_back("ZEL: Zel_SettingList::toXML: key \"" + key.toLatin1().toStdString()
                           + "\" does not give valid XML element names; setting left out");
    for (const char* root : {"bad root", "", "<R>"})
        expected.push_back("ZEL: Zel_SettingList::toXML: root name \"" + std::string(root)
                           + "\" is not a valid XML name; no document written");
    EXPECT_EQ(expected, trace.orvLines());
}

TEST(Zel_SettingListTest, KeysOfMoreThanSixtyFourLevelsAreLeftOutWithOneTraceLine)
{
    // 64 levels are kept; 65 and 50,000 are left out like other unusable
    // keys, and nothing deep reaches the DOM, whose writer recurses per level.
    const auto levels = [](int count) { return QStringLiteral("a.").repeated(count).chopped(1); };
    TraceCapture trace;
    const QDomElement root = parse(
        settings({{levels(64), "deepest"}, {levels(65), "too deep"}, {levels(50000), "far too deep"}, {"tail", "kept"}})
            .toXML("R"));

    QDomElement leaf = root;
    int depth = 0;
    for (; !leaf.firstChildElement("a").isNull(); ++depth)
        leaf = leaf.firstChildElement("a");
    EXPECT_TRUE(depth == 64 && root.childNodes().count() == 2) << depth;
    EXPECT_EQ(QStringLiteral("deepest|kept"), leaf.text() + '|' + root.lastChildElement().text());

    // The line shows the first 64 levels of the key.
    const std::string shown = "ZEL: Zel_SettingList::toXML: key \"" + str(levels(64)) + "...\" has ";
    EXPECT_EQ(trace.orvLines(),
              (std::vector<std::string>{shown + "65 levels, more than 64; setting left out",
                                        shown + "50000 levels, more than 64; setting left out"}));
}
