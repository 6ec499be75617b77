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

#include <set>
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
    int line = 0;
    int column = 0;
    EXPECT_TRUE(document.setContent(xml, &error, &line, &column))
        << error.toStdString() << " at " << line << ":" << column << " in\n"
        << xml.toStdString();
    return document.documentElement();
}

std::string str(const QString& text)
{
    return text.toStdString();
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

// The document of the (usable) settings built with the DOM by the rule and
// written with QDomDocument::toString(1); the root's date text is taken from
// the library's document, its day and month names being the system locale's.
QString domByHand(const Pairs& pairs, const QString& rootName, const QDateTime& moment, const QString& libraryXml)
{
    QDomDocument document;
    QDomElement root = document.createElement(rootName);
    document.appendChild(root);
    for (const auto& pair : pairs) {
        QDomElement leaf = addByRule(pair.first, root, document);
        if (!leaf.isNull())
            leaf.appendChild(document.createTextNode(xmlChars(pair.second)));
    }
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("modifydate"), parse(libraryXml).attribute(QStringLiteral("modifydate")));
    root.setAttribute(QStringLiteral("modifydateInt"), QString::number(moment.toSecsSinceEpoch()));
    return document.toString(1);
}

const QDateTime kMoment(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC);

} // namespace

TEST(Zel_SettingListTest, SettingsCompareRenderAndFindTheFirstKey)
{
    EXPECT_EQ(QStringLiteral("a.b:v"), static_cast<QString>(Zel_Setting("a.b", "v")));
    EXPECT_TRUE(Zel_Setting("k", "v") == Zel_Setting("k", "v"));
    EXPECT_TRUE(Zel_Setting("k", "v") != Zel_Setting("K", "v") && Zel_Setting("k", "v") != Zel_Setting("k", "V"));
    EXPECT_FALSE(Zel_Setting("k", "v") != Zel_Setting("k", "v"));

    Zel_SettingList list = settings({{"k", "1"}, {"other", "x"}, {"k", "2"}});
    EXPECT_EQ(Zel_Setting("k", "1"), list.findByKey("k"));
    EXPECT_EQ(Zel_Setting(), list.findByKey("K"));

    list.addIfKeyNotInList(Zel_Setting("other", "changed"));
    EXPECT_EQ(QStringLiteral("x"), list.findByKey("other").value());
    list.addIfKeyNotInList(Zel_Setting("new", "n"));
    EXPECT_EQ(QStringLiteral("k:1\nother:x\nk:2\nnew:n"), static_cast<QString>(list));
    EXPECT_EQ(QString(), static_cast<QString>(Zel_SettingList()));
    const Zel_SettingList copy(list);
    EXPECT_EQ(list, copy);
}

TEST(Zel_SettingListTest, XmlIsTheTreeOfTheDottedKeysInExactlyTheTextTheDomWrites)
{
    // Each level is the first child of that name, so intermediates are
    // shared and a leaf gains children through the first element of its
    // name; leaves keep their order; an empty key and the value of a key
    // ending in a dot make nothing. The whole text, root attributes and
    // escaping included, is what QDomDocument::toString(1) writes.
    struct Row
    {
        const char* root;
        Pairs pairs;
        std::string outline;
    };
    const std::vector<Row> rows = {
        {"Settings", {}, ""},
        {"my.Settings", {{"k", "v"}}, "k=v"},
        {"R",
         {{"a.b", "1"},
          {"a.d", "2"},
          {"a.b", "3"},
          {"x.y.z", "v"},
          {"a.b", "4"},
          {"x.y.w", "w"},
          {"leaf", "first"},
          {"leaf", "second"}},
         "a(b=1 d=2 b=3 b=4) x(y(z=v w=w)) leaf=first leaf=second"},
        {"R", {{"a", "x"}, {"a", "second"}, {"a.b", "y"}, {"a.b.c", "z"}}, "a=x(b=y(c=z)) a=second"},
        {"R", {{"", "lost"}, {"p.", "lost too"}, {"q.r.", "also lost"}, {"s", ""}}, "p q(r) s"},
    };
    TraceCapture trace;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.outline);
        const QString xml = settings(row.pairs).toXML(row.root, kMoment);
        const QDomElement root = parse(xml);
        EXPECT_EQ(QString::fromLatin1(row.root), root.tagName());
        EXPECT_EQ(3, root.attributes().count());
        EXPECT_EQ(outline(root), row.outline);
        EXPECT_EQ(domByHand(row.pairs, row.root, kMoment, xml), xml);
    }
    // These are ordinary outcomes, not faults: no trace line.
    EXPECT_TRUE(trace.orvLines().empty());

    // Layout, written out: no declaration, the root start tag first, one
    // blank per level, leaves on one line, an empty value as <Recent></Recent>,
    // a line break after the root's end tag.
    const QString xml
        = settings({{"General.Language", "en"}, {"General.Units", "metric"}, {"Recent", ""}}).toXML("Settings");
    const QStringList lines = xml.split('\n');
    EXPECT_TRUE(lines[0].startsWith("<Settings ")) << str(lines[0]);
    EXPECT_EQ(lines.mid(1),
              QStringList({" <General>", "  <Language>en</Language>", "  <Units>metric</Units>", " </General>",
                           " <Recent></Recent>", "</Settings>", ""}))
        << str(xml);
    const QString empty = Zel_SettingList().toXML("Settings");
    EXPECT_TRUE(empty.endsWith("/>\n") && empty.count('\n') == 1) << str(empty);
}

TEST(Zel_SettingListTest, XmlEscapesEveryCharacterExactlyAsTheDomDoes)
{
    // Every UTF-16 code unit after each of "", "]" and "]]", in a value, as
    // the DOM writes it (the units XML cannot carry are left out first),
    // whatever QDom policy the application has chosen.
    Pairs pairs;
    for (int block = 0; block < 0x10000; block += 0x800) {
        for (const char* prefix : {"", "]", "]]", "]]\x01"}) {
            QString value;
            for (int u = block; u < block + 0x800; ++u)
                value += QString::fromLatin1(prefix) + QChar(static_cast<char16_t>(u));
            pairs.emplace_back(QStringLiteral("k%1").arg(block), value);
        }
    }
    // Characters outside the BMP, and a key of non-ASCII names.
    pairs.emplace_back(QString::fromUtf8("Einstellung.Größe.日本"), QString::fromUtf8("Grüße \xF0\x9F\x98\x80 end"));
    const Zel_SettingList list = settings(pairs);
    const QDomImplementation::InvalidDataPolicy policy = QDomImplementation::invalidDataPolicy();
    TraceCapture trace;
    for (int chosen = 0; chosen < 3; ++chosen) {
        QDomImplementation::setInvalidDataPolicy(static_cast<QDomImplementation::InvalidDataPolicy>(chosen));
        const QString xml = list.toXML("R", kMoment);
        QDomImplementation::setInvalidDataPolicy(policy);
        EXPECT_EQ(domByHand(pairs, "R", kMoment, xml), xml) << "policy " << chosen;
    }
    EXPECT_TRUE(trace.orvLines().empty());

    // What a reader gets back: controls, non-characters and unpaired
    // surrogates are gone, the rest is kept.
    QString controls;
    for (char16_t unit :
         {u'x', u'\x01', u'\x1B', u'\xFFFE', u'\xFFFF', char16_t(0xD800), u'y', char16_t(0xDC00), u'\0'})
        controls += QChar(unit);
    const QString markup = QStringLiteral("<tag attr=\"v\"> & 'q' ]]> &amp;\r\n\t");
    const QDomElement root = parse(settings({{"controls", controls}, {"markup", markup}}).toXML("R"));
    EXPECT_EQ(QStringLiteral("xy"), root.firstChildElement("controls").text());
    EXPECT_EQ(markup, root.firstChildElement("markup").text());
}

TEST(Zel_SettingListTest, ModifyDateIsWrittenInSecondsThatSaturateAndDefaultsToNow)
{
    const QDomElement root = parse(settings({{"k", "v"}}).toXML("R", kMoment));
    // (The text form, in the system locale's names, is checked by the locale tests.)
    EXPECT_EQ(QStringLiteral("1000000000"), root.attribute("modifydateInt"));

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
    }
}

TEST(Zel_SettingListTest, UnusableKeysAndRootNamesAreLeftOutWithOneTraceLineEach)
{
    TraceCapture trace;
    const QDomImplementation::InvalidDataPolicy policy = QDomImplementation::invalidDataPolicy();
    // Modifier letters first (Hawaiian, Armenian) are kept; the comma-below
    // letters of Romanian are not (Qt 6 reads "țara" as an invalid name), nor
    // a middle dot or an estimate sign, nor ':'. Nothing at all is made for a
    // rejected key, not even its valid levels.
    const QString xml = settings({{"good", "1"},
                                  {"a b", "space"},
                                  {"1x", "digit first"},
                                  {"x<y", "angle"},
                                  {"ok.a b", "bad leaf"},
                                  {"bad one.ok", "bad intermediate"},
                                  {"a..b", "empty level"},
                                  {".", "dot"},
                                  {".x", "leading dot"},
                                  {"-x", "dash first"},
                                  {"x&y", "ampersand"},
                                  {"țara", "comma below"},
                                  {"a·b", "middle dot"},
                                  {"℮", "estimate"},
                                  {"x:y", "colon"},
                                  {"ʻōlelo.ʻāina", "1"},
                                  {"ՙx", "2"},
                                  {"_-.x", "3"}})
                            .toXML("R");
    EXPECT_EQ(policy, QDomImplementation::invalidDataPolicy());
    EXPECT_EQ(outline(parse(xml)), "good=1 ʻōlelo(ʻāina=1) ՙx=2 _-(x=3)") << str(xml);

    const std::vector<std::string> lines = trace.orvLines();
    ASSERT_EQ(14u, lines.size());
    const char* const firstKeys[] = {"a b", "1x", "x<y"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ("ZEL: Zel_SettingList::toXML: key \"" + std::string(firstKeys[i])
                      + "\" does not give valid XML element names; setting left out",
                  lines[i]);
    EXPECT_NE(std::string::npos, lines[8].find("\"-x\""));

    // A root name that is no XML name: no document at all.
    const Zel_SettingList list = settings({{"k", "v"}});
    for (const char* root : {"bad root", "", "<R>"})
        EXPECT_EQ(QString(), list.toXML(root)) << root;
    ASSERT_EQ(17u, trace.orvLines().size());
    EXPECT_EQ("ZEL: Zel_SettingList::toXML: root name \"bad root\" is not a valid XML name; no document written",
              trace.orvLines()[14]);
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
