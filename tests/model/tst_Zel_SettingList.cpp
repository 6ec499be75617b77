#include "Zel_SettingList.h"

#include "TraceCapture.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QDomImplementation>
#include <QDomNode>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

Zel_SettingList settings(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Zel_SettingList list;
    for (const auto& pair : pairs)
        list.append(Zel_Setting(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second)));
    return list;
}

// Parses the text; fails the test when it is not well-formed XML.
QDomElement parse(const QString& xml)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    EXPECT_TRUE(document.setContent(xml, &error, &line, &column))
        << error.toStdString() << " at " << line << ":" << column << " in\n"
        << xml.toStdString();
    return document.documentElement();
}

// The concatenated text nodes directly inside an element (not its children's).
QString ownText(const QDomElement& element)
{
    QString text;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText())
            text += node.toText().data();
    }
    return text;
}

std::string str(const QString& text)
{
    return text.toStdString();
}

// The element's children as "tag=own text(children)" words: the tree in one line.
std::string outline(const QDomElement& element)
{
    std::string words;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        words += (words.empty() ? "" : " ") + str(child.tagName());
        if (!ownText(child).isEmpty())
            words += "=" + str(ownText(child));
        if (!child.firstChildElement().isNull())
            words += "(" + outline(child) + ")";
    }
    return words;
}

} // namespace

TEST(Zel_SettingListTest, SettingComparesAndRendersKeyColonValue)
{
    EXPECT_EQ(QStringLiteral("a.b:v"), static_cast<QString>(Zel_Setting("a.b", "v")));
    EXPECT_EQ(QStringLiteral(":"), static_cast<QString>(Zel_Setting()));
    EXPECT_TRUE(Zel_Setting("k", "v") == Zel_Setting("k", "v"));
    EXPECT_TRUE(Zel_Setting("k", "v") != Zel_Setting("K", "v"));
    EXPECT_TRUE(Zel_Setting("k", "v") != Zel_Setting("k", "V"));
    EXPECT_FALSE(Zel_Setting("k", "v") != Zel_Setting("k", "v"));
}

TEST(Zel_SettingListTest, FindByKeyGivesTheFirstAndAddIfKeyNotInListKeepsTheOld)
{
    Zel_SettingList list = settings({{"k", "1"}, {"other", "x"}, {"k", "2"}});
    EXPECT_EQ(Zel_Setting("k", "1"), list.findByKey("k"));
    EXPECT_EQ(Zel_Setting(), list.findByKey("K"));
    EXPECT_TRUE(list.findByKey("missing").key().isEmpty());
    EXPECT_TRUE(list.findByKey("missing").value().isEmpty());

    list.addIfKeyNotInList(Zel_Setting("other", "changed"));
    EXPECT_EQ(3, list.size());
    EXPECT_EQ(QStringLiteral("x"), list.findByKey("other").value());
    list.addIfKeyNotInList(Zel_Setting("new", "n"));
    ASSERT_EQ(4, list.size());
    EXPECT_EQ(Zel_Setting("new", "n"), list.last());

    EXPECT_EQ(QStringLiteral("k:1\nother:x\nk:2\nnew:n"), static_cast<QString>(list));
    EXPECT_EQ(QString(), static_cast<QString>(Zel_SettingList()));
    const Zel_SettingList copy(list);
    EXPECT_EQ(list, copy);
}

TEST(Zel_SettingListTest, XmlNestsDottedKeysWithOneBlankOfIndentPerLevel)
{
    const Zel_SettingList list = settings({{"General.Language", "en"}, {"General.Units", "metric"}, {"Recent", ""}});
    const QString xml = list.toXML("Settings");

    const QDomElement root = parse(xml);
    EXPECT_EQ(QStringLiteral("Settings"), root.tagName());
    EXPECT_EQ(3, root.attributes().count());
    EXPECT_EQ(QStringLiteral("1.0"), root.attribute("version"));
    EXPECT_EQ(outline(root), "General(Language=en Units=metric) Recent");

    // Layout: no declaration, root start tag first, one blank per level,
    // leaves on one line, a line break after the root's end tag. The root's
    // attribute order is the serialiser's and is not compared.
    // An empty value is an empty text node, <Recent></Recent>, not <Recent/>.
    const QStringList lines = xml.split('\n');
    EXPECT_TRUE(lines[0].startsWith("<Settings ")) << str(lines[0]);
    EXPECT_EQ(lines.mid(1),
              QStringList({" <General>", "  <Language>en</Language>", "  <Units>metric</Units>", " </General>",
                           " <Recent></Recent>", "</Settings>", ""}))
        << str(xml);
}

TEST(Zel_SettingListTest, XmlSharesIntermediatesAndKeepsDuplicateLeavesInOrder)
{
    const QDomElement root = parse(settings({{"a.b", "1"},
                                             {"a.d", "2"},
                                             {"a.b", "3"},
                                             {"x.y.z", "v"},
                                             {"a.b", "4"},
                                             {"x.y.w", "w"},
                                             {"leaf", "first"},
                                             {"leaf", "second"}})
                                       .toXML("R"));
    EXPECT_EQ(outline(root), "a(b=1 d=2 b=3 b=4) x(y(z=v w=w)) leaf=first leaf=second");
}

TEST(Zel_SettingListTest, XmlLetsALeafGainChildrenThroughTheFirstElementOfThatName)
{
    // "a" is made as a leaf with text; "a.b" then descends into that same
    // element (the first child named a), not into the second leaf a.
    const QDomElement root = parse(settings({{"a", "x"}, {"a", "second"}, {"a.b", "y"}, {"a.b.c", "z"}}).toXML("R"));
    EXPECT_EQ(outline(root), "a=x(b=y(c=z)) a=second");
}

TEST(Zel_SettingListTest, XmlDropsEmptyKeysAndTheValuesOfKeysEndingInADot)
{
    TraceCapture trace;
    const QDomElement root
        = parse(settings({{"", "lost"}, {"p.", "lost too"}, {"q.r.", "also lost"}, {"s", ""}}).toXML("R"));
    EXPECT_EQ(outline(root), "p q(r) s");
    EXPECT_FALSE(root.firstChildElement("p").hasChildNodes());
    EXPECT_FALSE(root.firstChildElement("q").firstChildElement("r").hasChildNodes());
    // These are ordinary outcomes, not faults: no trace line.
    EXPECT_TRUE(trace.orvLines().empty());
}

TEST(Zel_SettingListTest, EmptyListGivesTheRootWithItsThreeAttributesOnly)
{
    const QString xml = Zel_SettingList().toXML("Settings");
    const QDomElement root = parse(xml);
    EXPECT_EQ(QStringLiteral("Settings"), root.tagName());
    EXPECT_FALSE(root.hasChildNodes());
    EXPECT_EQ(3, root.attributes().count());
    EXPECT_TRUE(root.hasAttribute("version") && root.hasAttribute("modifydate") && root.hasAttribute("modifydateInt"));
    EXPECT_TRUE(xml.endsWith("/>\n")) << str(xml);
    EXPECT_EQ(1, xml.count('\n'));

    // Dots in the root name are not split.
    EXPECT_EQ(QStringLiteral("my.Settings"), parse(Zel_SettingList().toXML("my.Settings")).tagName());
}

TEST(Zel_SettingListTest, ModifyDateIsWrittenInBothFormsAndDefaultsToNow)
{
    const QDateTime moment(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC);
    const QDomElement root = parse(settings({{"k", "v"}}).toXML("R", moment));
    EXPECT_EQ(QStringLiteral("1000000000"), root.attribute("modifydateInt"));
    EXPECT_EQ(QStringLiteral("1.0"), root.attribute("version"));
    // Local time in TextDate form: day name, month name, day, hh:mm:ss,
    // four-digit year. The names come from the system locale (checked under a
    // German one by the locale tests).
    const QString date = root.attribute("modifydate");
    EXPECT_TRUE(date.endsWith(moment.toLocalTime().toString(QStringLiteral(" d hh:mm:ss yyyy")))) << str(date);
    EXPECT_TRUE(QRegularExpression("^\\S+ \\S+ \\d{1,2} \\d{2}:\\d{2}:\\d{2} \\d{4}$").match(date).hasMatch())
        << str(date);

    // Outside the unsigned 32-bit range the stamp saturates instead of wrapping.
    const QDateTime early(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC);
    EXPECT_EQ(QStringLiteral("4294967295"), parse(Zel_SettingList().toXML("R", early)).attribute("modifydateInt"));
    const QDateTime last(QDate(2106, 2, 7), QTime(6, 28, 14), Qt::UTC);
    EXPECT_EQ(QStringLiteral("4294967294"), parse(Zel_SettingList().toXML("R", last)).attribute("modifydateInt"));

    // No moment, or an invalid one: the current time in whole seconds.
    const qint64 before = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
    const Zel_SettingList empty;
    for (const QDomElement& stamped : {parse(empty.toXML("R")), parse(empty.toXML("R", QDateTime()))}) {
        const QString seconds = stamped.attribute("modifydateInt");
        EXPECT_TRUE(QRegularExpression("^[0-9]+$").match(seconds).hasMatch()) << str(seconds);
        EXPECT_LE(before, seconds.toLongLong());
        EXPECT_GE(QDateTime::currentDateTimeUtc().toSecsSinceEpoch(), seconds.toLongLong());
        EXPECT_TRUE(stamped.attribute("modifydate")
                        .endsWith(QDateTime::fromSecsSinceEpoch(seconds.toLongLong())
                                      .toLocalTime()
                                      .toString(QStringLiteral(" d hh:mm:ss yyyy"))))
            << str(stamped.attribute("modifydate"));
    }
}

TEST(Zel_SettingListTest, KeysGivingInvalidNamesAreLeftOutWithOneTraceLineEach)
{
    TraceCapture trace;
    const QDomImplementation::InvalidDataPolicy policy = QDomImplementation::invalidDataPolicy();

    const QString xml = settings({{"good", "1"},
                                  {"a b", "space"},
                                  {"1x", "digit first"},
                                  {"x<y", "angle"},
                                  {"ok.a b", "bad leaf"},
                                  {"bad one.ok", "bad intermediate"},
                                  {"a..b", "empty level"},
                                  {".", "dot"},
                                  {".x", "leading dot"},
                                  {"ns:name", "colon"},
                                  {"-x", "dash first"},
                                  {"x&y", "ampersand"},
                                  {"tail", "2"}})
                            .toXML("R");
    EXPECT_EQ(policy, QDomImplementation::invalidDataPolicy());

    const QDomElement root = parse(xml);
    // Nothing at all is made for a rejected key, not even its valid levels.
    EXPECT_EQ(outline(root), "good=1 tail=2") << str(xml);

    const std::vector<std::string> lines = trace.orvLines();
    ASSERT_EQ(11u, lines.size());
    const char* const firstKeys[] = {"a b", "1x", "x<y"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ("ZEL: Zel_SettingList::toXML: key \"" + std::string(firstKeys[i])
                      + "\" does not give valid XML element names; setting left out",
                  lines[i]);
    EXPECT_NE(std::string::npos, lines[9].find("\"-x\""));
}

TEST(Zel_SettingListTest, InvalidRootNameGivesAnEmptyTextAndATraceLine)
{
    TraceCapture trace;
    const Zel_SettingList list = settings({{"k", "v"}});
    EXPECT_EQ(QString(), list.toXML("bad root"));
    EXPECT_EQ(QString(), list.toXML(""));
    EXPECT_EQ(QString(), list.toXML("<R>"));
    const std::vector<std::string> lines = trace.orvLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("ZEL: Zel_SettingList::toXML: root name \"bad root\" is not a valid XML name; no document written",
              lines[0]);
}

TEST(Zel_SettingListTest, ValuesRoundTripWithCharactersXmlCannotCarryRemoved)
{
    const QString markup = QStringLiteral("<tag attr=\"v\"> & 'q' ]]> &amp;");
    const QString lineBreaks = QStringLiteral("a\r\nb\rc\td\ne");
    const QString nonAscii = QString::fromUtf8("Grüße 日本 \xF0\x9F\x98\x80 end");
    // Controls, non-characters, a high surrogate without its low half, a low one alone, NUL.
    QString controls;
    for (char16_t unit :
         {u'x', u'\x01', u'\x1B', u'\xFFFE', u'\xFFFF', char16_t(0xD800), u'y', char16_t(0xDC00), u'\0'})
        controls += QChar(unit);

    Zel_SettingList list;
    list.append(Zel_Setting("markup", markup));
    list.append(Zel_Setting("breaks", lineBreaks));
    list.append(Zel_Setting("unicode", nonAscii));
    list.append(Zel_Setting("controls", controls));
    list.append(Zel_Setting(QString::fromUtf8("Einstellung.Größe.日本"), "named"));

    const QDomElement root = parse(list.toXML("R"));
    EXPECT_EQ(markup, root.firstChildElement("markup").text());
    EXPECT_EQ(lineBreaks, root.firstChildElement("breaks").text());
    EXPECT_EQ(nonAscii, root.firstChildElement("unicode").text());
    EXPECT_EQ(QStringLiteral("xy"), root.firstChildElement("controls").text());
    EXPECT_EQ(outline(root.lastChildElement()), "Größe(日本=named)");
}

TEST(Zel_SettingListTest, WideListsKeepEverySettingInPlace)
{
    // 100,000 settings: half directly under the root, half under one shared
    // parent. (Speed is the benchmark's business; a scan of all children per
    // key would also run into the test's time limit.)
    const int count = 100000;
    Zel_SettingList list;
    list.reserve(count);
    for (int i = 0; i < count / 2; ++i) {
        list.append(Zel_Setting(QStringLiteral("k%1").arg(i), QString::number(i)));
        list.append(Zel_Setting(QStringLiteral("group.g%1").arg(i), QString::number(i)));
    }

    const QString xml = list.toXML("R");

    const QDomElement root = parse(xml);
    EXPECT_EQ(count / 2 + 1, root.childNodes().count());
    const QDomElement group = root.firstChildElement("group");
    EXPECT_EQ(count / 2, group.childNodes().count());
    EXPECT_EQ(QStringLiteral("0"), group.firstChildElement("g0").text());
    EXPECT_EQ(QString::number(count / 2 - 1), group.lastChildElement().text());
    EXPECT_EQ(QString::number(count / 2 - 1), root.lastChildElement().text());
}

namespace {

// Writes an element of this name with QDom, reads the text back with QDom,
// and tells whether the element returns under the same name: what an
// application of this Qt build sees of a settings document.
bool domReadsBack(const QString& name)
{
    QDomDocument written;
    QDomElement root = written.createElement(QStringLiteral("r"));
    written.appendChild(root);
    QDomElement element = written.createElement(name);
    root.appendChild(element);
    element.appendChild(written.createTextNode(QStringLiteral("v")));

    QDomDocument read;
    if (!read.setContent(written.toString(1)))
        return false;
    const QDomElement back = read.documentElement().firstChildElement();
    return back.tagName() == name && back.text() == QLatin1String("v") && back.nextSiblingElement().isNull();
}

// Which of the keys the library keeps: one document with every key, each
// value naming its key's index.
std::vector<bool> keptKeys(const QStringList& keys)
{
    Zel_SettingList list;
    list.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        list.append(Zel_Setting(keys[i], QString::number(i)));
    const QDomElement root = parse(list.toXML("R"));
    std::vector<bool> kept(static_cast<std::size_t>(keys.size()), false);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        bool isIndex = false;
        const int index = child.text().toInt(&isIndex);
        if (!isIndex)
            continue; // the intermediate level of a key with a dot
        EXPECT_EQ(str(keys[index]), str(child.tagName())) << "a kept key must come back as its own name";
        kept[static_cast<std::size_t>(index)] = true;
    }
    return kept;
}

} // namespace

TEST(Zel_SettingListTest, NameRuleKeepsExactlyTheNamesBothQtReadersReadBack)
{
    // The rule was found by writing and reading every BMP character, first and
    // after a letter, with Qt 5's and Qt 6's DOM: Qt 6's reader takes the XML
    // 1.0 Appendix B letters and name characters, and Qt 5's takes all of
    // them but these five, which the library therefore refuses too.
    const std::set<int> qt5RefusesFirst = {0x212E};
    const std::set<int> qt5RefusesLater = {0x00B7, 0x0387, 0x06DD, 0x06DE, 0x212E};
    const bool qt6 = QT_VERSION_MAJOR >= 6;

    TraceCapture quiet(false);
    QStringList firstKeys;
    QStringList laterKeys;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        firstKeys.append(QString(c));
        laterKeys.append(QStringLiteral("a") + c);
    }
    const std::vector<bool> keptFirst = keptKeys(firstKeys);
    const std::vector<bool> keptLater = keptKeys(laterKeys);

    int mismatches = 0;
    for (int u = 0; u <= 0xFFFF && mismatches < 20; ++u) {
        for (bool later : {false, true}) {
            if (later && u == '.')
                continue; // in a key, a dot separates levels
            const QString name = later ? laterKeys[u] : firstKeys[u];
            const bool kept = later ? keptLater[u] : keptFirst[u];
            const bool readBack = domReadsBack(name);
            const bool refusedByQt5 = (later ? qt5RefusesLater : qt5RefusesFirst).count(u) > 0;
            // Kept names read back in this build. In Qt 6 the converse holds
            // too, except for the characters Qt 5 refuses; in Qt 5 those are
            // indeed refused.
            bool right = !kept || readBack;
            if (refusedByQt5)
                right = right && !kept && readBack == qt6;
            else if (qt6)
                right = right && kept == readBack;
            if (!right) {
                ++mismatches;
                ADD_FAILURE() << "U+" << QString::number(u, 16).toStdString() << (later ? " after a letter" : " first")
                              << ": kept " << kept << ", read back " << readBack;
            }
        }
    }

    // Examples: modifier letters first (Hawaiian, Armenian) are kept; the
    // comma-below letters of Romanian are not (Qt 6 reads "țara" as an
    // invalid name), nor a middle dot or an estimate sign, nor ':'.
    const QDomElement root = parse(settings({{"ʻōlelo.ʻāina", "1"},
                                             {"ՙx", "2"},
                                             {"Größe.日本", "3"},
                                             {"țara", "lost"},
                                             {"a·b", "lost"},
                                             {"℮", "lost"},
                                             {"x:y", "lost"},
                                             {"_-.x", "4"}})
                                       .toXML("R"));
    EXPECT_EQ(outline(root), "ʻōlelo(ʻāina=1) ՙx=2 Größe(日本=3) _-(x=4)");
}

TEST(Zel_SettingListTest, KeysOfMoreThanSixtyFourLevelsAreLeftOutWithOneTraceLine)
{
    // 64 levels are kept; 65 and 50,000 are left out like other unusable
    // keys, and nothing deep reaches the DOM, whose writer recurses per level.
    const auto levels = [](int count) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(QStringLiteral("a"));
        return parts.join(QLatin1Char('.'));
    };
    TraceCapture trace;
    Zel_SettingList list;
    list.append(Zel_Setting(levels(64), "deepest"));
    list.append(Zel_Setting(levels(65), "too deep"));
    list.append(Zel_Setting(levels(50000), "far too deep"));
    list.append(Zel_Setting("tail", "kept"));
    const QDomElement root = parse(list.toXML("R"));

    QDomElement leaf = root;
    int depth = 0;
    while (!leaf.firstChildElement("a").isNull()) {
        leaf = leaf.firstChildElement("a");
        ++depth;
    }
    EXPECT_EQ(64, depth);
    EXPECT_EQ(QStringLiteral("deepest"), leaf.text());
    EXPECT_EQ(QStringLiteral("kept"), root.lastChildElement().text());
    EXPECT_EQ(2, root.childNodes().count());

    // The line shows the first 64 levels of the key.
    const std::string shown = "ZEL: Zel_SettingList::toXML: key \"" + str(levels(64)) + "...\" has ";
    EXPECT_EQ(trace.orvLines(),
              (std::vector<std::string>{shown + "65 levels, more than 64; setting left out",
                                        shown + "50000 levels, more than 64; setting left out"}));
}

namespace {

// The text XML 1.0 can carry: what the library keeps of a value.
QString xmlChars(const QString& text)
{
    QString kept;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += text.mid(i++, 2);
            continue;
        }
        const bool carried
            = (u >= 0x20 || u == 0x9 || u == 0xA || u == 0xD) && !QChar::isSurrogate(u) && u != 0xFFFE && u != 0xFFFF;
        if (carried)
            kept += QChar(u);
    }
    return kept;
}

// The element for one key, built with the DOM by the plain rule: each level
// is the first child of that name (made when there is none), the last level
// a new element; null for an empty last level.
QDomElement addByRule(const QString& name, QDomNode parent, QDomDocument& document)
{
    if (name.isEmpty())
        return QDomElement();
    if (name.contains(QLatin1Char('.'))) {
        const QString head = name.section(QLatin1Char('.'), 0, 0);
        QDomNode child = parent.namedItem(head);
        if (child.isNull())
            child = parent.appendChild(document.createElement(head));
        return addByRule(name.section(QLatin1Char('.'), 1, -1), child, document);
    }
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

// A setting of a random list, with whether its key is usable.
struct RandomSetting
{
    QString key;
    QString value;
    bool leftOut = false; // with a trace line
};

// Random settings: keys from a few level names, so that prefixes are shared
// and keys repeat, now and then an unusable level, an empty last level, an
// empty key or too many levels; values from characters that XML escapes or
// cannot carry, non-ASCII ones and plain letters.
class RandomSettings
{
public:
    // wide: some levels are drawn from hundreds of names, so that parents
    // have many distinct children.
    RandomSettings(unsigned seed, bool wide)
        : mRandom(seed)
        , mWide(wide)
    {
    }

    std::vector<RandomSetting> make(int count)
    {
        std::vector<RandomSetting> settings;
        for (int i = 0; i < count; ++i)
            settings.push_back(setting());
        return settings;
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(mRandom); }

private:
    RandomSetting setting()
    {
        RandomSetting made;
        const int shape = pick(100);
        if (shape == 0)
            return made; // empty key: nothing made, no trace line
        const int levels = shape == 1 ? 65 + pick(3) : shape == 2 ? 64 : 1 + pick(4);
        made.leftOut = levels > 64;
        for (int level = 0; level < levels; ++level) {
            if (level > 0)
                made.key += QLatin1Char('.');
            const bool last = level == levels - 1;
            if (last && pick(25) == 0)
                continue; // a key ending in '.': no leaf
            if (pick(40) == 0) {
                // The last, empty, one only before a dot ("a..b").
                static const char* const unusable[]
                    = {"1x", "a b", "x<y", "ns:n", "\xE2\x84\xAE", "a\xC2\xB7\x62", "-x", "x&y", "\xC8\x9B\x61ra", ""};
                made.key += QString::fromUtf8(unusable[pick(last ? 9 : 10)]);
                made.leftOut = true;
                continue;
            }
            if (mWide && pick(3) == 0) {
                made.key += QStringLiteral("n%1").arg(pick(500));
                continue;
            }
            static const char* const names[] = {"a",
                                                "b",
                                                "c",
                                                "Group",
                                                "k",
                                                "Gr\xC3\xB6\xC3\x9F\x65",
                                                "\xE6\x97\xA5\xE6\x9C\xAC",
                                                "_x",
                                                "x-1",
                                                "\xCA\xBB\xC5\x8D\x6C\x65lo",
                                                "Settings",
                                                "v2"};
            made.key += QString::fromUtf8(names[pick(levels > 8 ? 2 : 12)]);
        }
        const int length = pick(3) == 0 ? 0 : pick(14);
        for (int i = 0; i < length; ++i)
            made.value += character();
        return made;
    }

    QString character()
    {
        static const char16_t units[]
            = {u'<',      u'>',      u'&',      u'"',      u'\'',   u']',    u']',      u' ',      u'\t',
               u'\n',     u'\r',     u'\x01',   u'\x1B',   u'\0',   u'\xE9', u'\x65E5', u'\xFFFE', u'\xFFFF',
               u'\xFDD0', u'\x2028', u'\xD800', u'\xDC00', u'\x7F', u'\x85', u'=',      u';'};
        const int which = pick(40);
        if (which < int(sizeof units / sizeof units[0]))
            return QString(QChar(units[which]));
        if (which == 39)
            return QString::fromUtf8("\xF0\x9F\x98\x80"); // a pair of surrogates
        return QString(QChar(u'a' + pick(26)));
    }

    std::mt19937 mRandom;
    bool mWide;
};

// The base seed of the random lists: ZEL_SETTINGS_XML_SEED, or a fixed one.
unsigned baseSeed()
{
    const QByteArray given = qgetenv("ZEL_SETTINGS_XML_SEED");
    return given.isEmpty() ? 20240301u : given.toUInt();
}

// The document of the settings built with the DOM by the rule and written
// with QDomDocument::toString(1); the root's date text is taken from the
// library's document, its day and month names being the system locale's.
QString domByHand(const std::vector<RandomSetting>& settings, const QString& rootName, const QDateTime& moment,
                  const QString& libraryXml)
{
    QDomDocument document;
    QDomElement root = document.createElement(rootName);
    document.appendChild(root);
    for (const RandomSetting& setting : settings) {
        if (setting.leftOut)
            continue;
        QDomElement leaf = addByRule(setting.key, root, document);
        if (!leaf.isNull())
            leaf.appendChild(document.createTextNode(xmlChars(setting.value)));
    }
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("modifydate"), parse(libraryXml).attribute(QStringLiteral("modifydate")));
    root.setAttribute(QStringLiteral("modifydateInt"), QString::number(moment.toSecsSinceEpoch()));
    return document.toString(1);
}

Zel_SettingList listOf(const std::vector<RandomSetting>& settings)
{
    Zel_SettingList list;
    for (const RandomSetting& setting : settings)
        list.append(Zel_Setting(setting.key, setting.value));
    return list;
}

} // namespace

TEST(Zel_SettingListTest, XmlIsExactlyTheTextTheDomWritesForRandomLists)
{
    // The library writes the document as text; it must be, character for
    // character, what QDomDocument::toString(1) writes for the same tree in
    // this build (attribute order, escaping, indentation, line breaks).
    // Seeds are printed on failure; ZEL_SETTINGS_XML_SEED=<seed> with
    // --gtest_filter reruns from that seed.
    const unsigned base = baseSeed();
    const QDomImplementation::InvalidDataPolicy policy = QDomImplementation::invalidDataPolicy();
    int failures = 0;
    for (unsigned round = 0; round < 400 && failures < 3; ++round) {
        const unsigned seed = base + round;
        SCOPED_TRACE("seed " + std::to_string(seed) + " (ZEL_SETTINGS_XML_SEED=" + std::to_string(seed) + ")");
        // Mostly short lists; every twentieth a long one, wide, so that
        // the lookup tables grow and parents gain many children.
        const bool wide = round % 20 == 19;
        RandomSettings random(seed, wide);
        const int count = wide ? 500 + random.pick(2500) : random.pick(40);
        const std::vector<RandomSetting> settings = random.make(count);
        static const char* const roots[] = {"Settings", "R", "my.Settings", "Gr\xC3\xB6\xC3\x9F\x65", "_"};
        const QString rootName = QString::fromUtf8(roots[random.pick(5)]);
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(random.pick(0x7FFFFFFF), Qt::UTC);
        // The application's choice of QDom policy changes nothing.
        QDomImplementation::setInvalidDataPolicy(static_cast<QDomImplementation::InvalidDataPolicy>(round % 3));

        TraceCapture trace;
        const QString xml = listOf(settings).toXML(rootName, moment);
        QDomImplementation::setInvalidDataPolicy(policy);
        const QString expected = domByHand(settings, rootName, moment, xml);
        if (xml != expected) {
            ++failures;
            ADD_FAILURE() << "toXML:\n" << str(xml) << "\nthe DOM:\n" << str(expected);
        }
        const auto leftOut = std::count_if(settings.begin(), settings.end(),
                                           [](const RandomSetting& setting) { return setting.leftOut; });
        EXPECT_EQ(std::size_t(leftOut), trace.orvLines().size());
    }
}

TEST(Zel_SettingListTest, XmlEscapesEveryCharacterExactlyAsTheDomDoes)
{
    // Every UTF-16 code unit after each of "", "]" and "]]", in a value, as
    // the DOM writes it (the units XML cannot carry are left out first).
    const QDateTime moment(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC);
    std::vector<RandomSetting> settings;
    for (int block = 0; block < 0x10000; block += 0x800) {
        for (const char* prefix : {"", "]", "]]", "]]\x01"}) {
            RandomSetting setting;
            setting.key = QStringLiteral("k%1").arg(block);
            for (int u = block; u < block + 0x800; ++u)
                setting.value += QString::fromLatin1(prefix) + QChar(static_cast<char16_t>(u));
            settings.push_back(setting);
        }
    }
    const QString xml = listOf(settings).toXML("R", moment);
    EXPECT_EQ(domByHand(settings, "R", moment, xml), xml);
}
