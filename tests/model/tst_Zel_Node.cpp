#include "Zel_MimeTypeSpec.h"
#include "Zel_Node.h"
#include "Zel_NodeList.h"
#include "zel_nodeorder_p.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A node as a backend would make it: name and mime type from "the server",
// identity set through the protected setters.
class TestNode : public Zel_Node
{
public:
    TestNode(const QString& mimeType, const QString& name, const QString& moniker = QString(),
             const QString& nodeID = QString())
        : Zel_Node(nodeID)
        , mMimeType(mimeType)
        , mName(name)
    {
        setMoniker(moniker);
    }

    QString getName() override { return mName; }
    QString getMimeType() override { return mMimeType; }

    using Zel_Node::setChildrenCount;
    using Zel_Node::setMasterMoniker;
    using Zel_Node::setMoniker;

private:
    QString mMimeType;
    QString mName;
};

// Answers its identity from overrides only; the stored fields stay empty.
struct VirtualIdentityNode : Zel_Node
{
    VirtualIdentityNode(const char* nodeID, const char* moniker)
        : mID(nodeID)
        , mMon(moniker)
    {
    }
    QString getNodeID() override { return mID; }
    QString getMoniker() override { return mMon; }
    QString mID, mMon;
};

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The ordering by its definition: mime type rank, name lowered with
// toLower(), exact name, moniker.
bool referenceLess(TestNode& a, TestNode& b)
{
    const QString na = a.getName();
    const QString nb = b.getName();
    const auto key = [](TestNode& n, const QString& name) {
        return std::make_tuple(Zel_MimeTypeSpec::getSortOrder(n.getMimeType()), name.toLower(), name, n.getMoniker());
    };
    return key(a, na) < key(b, nb);
}

// One UTF-16 unit, paired or not.
QString unit(ushort value)
{
    return QString(QChar(value));
}

} // namespace

TEST(Zel_NodeTest, BaseNodeAnswersEmptyServerDataAndOnlyIsUserPlaced)
{
    Zel_Node base(QStringLiteral("id-7"));
    const QString texts = base.getMoniker() + base.getMasterMoniker() + base.getParentNodeID() + base.getName()
        + base.getMimeType() + base.getPropertyValue(QStringLiteral("Name")) + base.getMobID().toZelString()
        + base.getPath().toZelString(QStringLiteral("/"));
    EXPECT_TRUE(texts.isEmpty()) << texts.toStdString();
    EXPECT_EQ(base.getNodeID().toStdString(), "id-7");
    EXPECT_EQ(base.getChildrenCount(), 0ul);
    EXPECT_TRUE(base.getPropertyValueAsDateTime(QStringLiteral("ModifiedDate")).isNull());
    EXPECT_TRUE(base.getProperties().isEmpty());
    EXPECT_FALSE(base.getPath().isRooted());
    base.decacheProperties();

    const std::vector<bool> predicates
        = {base.isValid(),    base.isFolder(),    base.isMedia(),        base.isAbstractAsset(),  base.isUserPlaced(),
           base.isReserved(), base.isSyncedBin(), base.isSyncedFolder(), base.isValidDropTarget()};
    EXPECT_EQ(predicates, (std::vector<bool>{false, false, false, false, true, false, false, false, false}));
}

TEST(Zel_NodeTest, KindPredicatesFollowTheMimeMasks)
{
    // Folder, media, abstract asset, as "FMA" with '-' for false, for each
    // mime type of the row.
    const std::vector<std::pair<const char*, const char*>> kinds = {
        {"F--", "project bin folder catalog workspace playbackdevices"},
        {"-M-", "masterclip clip sequence subclip group motioneffect effect renderedeffect audioclip filemob"},
        {"-M-", "masterclipewc audioclipewc stereomasterclip stereosubclip"},
        {"--A", "Asset"},
        {"---", "physical asset Bin  unknown"},
    };
    for (const auto& kind : kinds) {
        for (const QString& mime : QString::fromLatin1(kind.second).split(QLatin1Char(' '))) {
            const TestNode n(mime, QStringLiteral("x"));
            const std::string answers
                = {n.isFolder() ? 'F' : '-', n.isMedia() ? 'M' : '-', n.isAbstractAsset() ? 'A' : '-'};
            EXPECT_EQ(answers, kind.first) << mime.toStdString();
        }
    }
}

TEST(Zel_NodeTest, SameNodeByOwnIDThenByMoniker)
{
    const auto stored = [](const char* moniker, const char* id) {
        return TestNode(QString(), QString(), QString::fromLatin1(moniker), QString::fromLatin1(id));
    };
    const auto same = [](const Zel_Node& a, const Zel_Node& b) { return a.sameNode(&b); };
    EXPECT_TRUE(same(stored("mon-a", "7"), stored("mon-b", "7")));
    EXPECT_TRUE(same(stored("same", "1"), stored("same", "2")));
    EXPECT_FALSE(same(stored("x", "1"), stored("X", "2")));
    EXPECT_TRUE(stored("x", "1") != stored("X", "2"));
    // Empty IDs and empty monikers: the same node.
    EXPECT_TRUE(same(Zel_Node(), stored("", "")));
    EXPECT_TRUE(Zel_Node() == Zel_Node());

    // Only this node's stored ID counts; the other's is asked virtually.
    EXPECT_FALSE(same(VirtualIdentityNode("7", "v"), stored("s", "7"))); // its stored ID is empty: v and s differ
    EXPECT_TRUE(same(stored("s", "7"), VirtualIdentityNode("7", "v")));
    EXPECT_TRUE(same(VirtualIdentityNode("8", "s"), stored("s", "7"))); // monikers through the override

    // A null pointer is no node.
    EXPECT_FALSE(stored("s", "7").sameNode(nullptr));
    EXPECT_FALSE(Zel_Node().sameNode(nullptr));
}

TEST(Zel_NodeTest, OrdersByRankThenNameIgnoringCaseThenCaseThenMoniker)
{
    // Nodes as "mime:name:moniker"; '<' when the first sorts strictly before
    // the second, '=' when neither sorts before the other.
    const std::vector<std::tuple<const char*, const char*, char>> pairs = {
        // Rank beats name; equal ranks of different types go on to the names.
        {"sequence:zzz", "masterclip:aaa", '<'},
        {"physical:z", "unlisted:a", '<'},
        {"clip:a", "masterclip:b", '<'},
        {"masterclip:a", "clip:b", '<'},
        {"unlisted:a", "other:b", '<'},
        {"other:a:m", "unlisted:a:m", '='},
        {"sequence:z", "bin:a", '<'},
        {"masterclip:z", "bin:a", '<'},
        {"clip:z", "bin:a", '<'},
        {"subclip:z", "bin:a", '<'},
        {"filemob:z", "bin:a", '<'},
        {"stereosubclip:z", "bin:a", '<'},
        // Name ignoring case, then case, then moniker.
        {"bin:abc", "bin:ABD", '<'},
        {"bin:Abc", "bin:abc", '<'},
        {"bin:same:m1", "bin:same:m2", '<'},
        {"bin:same:m1", "bin:same:m1", '='},
        // The lowered names are toLower()'s: µ and ſ stay themselves, so µ (U+00B5)
        // sorts before Μ/μ (U+03BC) and ſ (U+017F) after S/s.
        {"bin:µ", "bin:Μ", '<'},
        {"bin:s", "bin:ſ", '<'},
        // Ÿ (U+0178) lowers to ÿ (U+00FF): tied, then the exact units decide.
        {"bin:ÿ", "bin:Ÿ", '<'},
        {"bin:ÿa", "bin:Ÿb", '<'},
        {"bin:À", "bin:àb", '<'},
        {"bin:×", "bin:ø", '<'}, // × (D7) is no letter
        // Σ lowers to σ (U+03C3), which follows ς (U+03C2); case folding would tie them.
        {"bin:ς", "bin:Σ", '<'},
    };
    const auto parse = [](const char* text) {
        const QStringList parts = QString::fromUtf8(text).split(QLatin1Char(':'));
        return TestNode(parts[0], parts[1], parts.value(2));
    };
    for (const auto& pair : pairs) {
        const TestNode a = parse(std::get<0>(pair));
        const TestNode b = parse(std::get<1>(pair));
        EXPECT_EQ(a < b, std::get<2>(pair) == '<') << std::get<0>(pair) << " < " << std::get<1>(pair);
        EXPECT_FALSE(b < a) << std::get<1>(pair) << " < " << std::get<0>(pair);
    }
}

TEST(Zel_NodeTest, EveryPairOfLatin1UnitsOrdersAsTheReference)
{
    // Latin-1 names are lowered four units at a time: every pair of units,
    // at each of the four places, in names that agree elsewhere.
    for (int c = 0; c < 0x100; ++c) {
        for (int d = 0; d < 0x100; ++d) {
            const QString stem = QStringLiteral("Ab\u00C9").left((c + d) % 4);
            TestNode a(QStringLiteral("bin"), stem + QChar(static_cast<ushort>(c)) + QStringLiteral("xY"), QString());
            TestNode b(QStringLiteral("bin"), stem + QChar(static_cast<ushort>(d)) + QStringLiteral("xY"), QString());
            ASSERT_EQ(a < b, referenceLess(a, b)) << std::hex << c << " " << d;
        }
    }
}

TEST(Zel_NodeTest, LoweringOneCodePointAtATimeMatchesToLower)
{
    // The ordering never builds a lowered name: it lowers code point by code
    // point and relies on that giving exactly QString::toLower(), which it
    // does for every code point, in one unit or two.
    int mismatches = 0;
    std::string first;
    for (uint cp = 0; cp <= 0x10FFFF; ++cp) {
        if (QChar::isSurrogate(cp))
            continue;
        QString text;
        if (QChar::requiresSurrogates(cp)) {
            text.append(QChar(QChar::highSurrogate(cp)));
            text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            text.append(QChar(static_cast<ushort>(cp)));
        }
        const QString expected = text.toLower();
        ushort units[2] = {0, 0};
        const int count = ZelNodeOrder::lowerCodePoint(cp, units);
        std::vector<ushort> appended;
        ZelNodeOrder::appendLowered(text, appended);
        const bool same = expected.size() == count && expected.at(0).unicode() == units[0]
            && (count == 1 || expected.at(1).unicode() == units[1]);
        const bool sameAppended = std::vector<ushort>(expected.utf16(), expected.utf16() + expected.size()) == appended;
        if (!same || !sameAppended) {
            if (mismatches++ == 0)
                first = QString::number(cp, 16).toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0) << "first at U+" << first;

    // Broken UTF-16 is lowered by Qt's rules for the whole text.
    const std::vector<QString> broken = {
        unit(0xD801) + u("A"),
        u("A") + unit(0xD801),
        unit(0xDC00) + u("A"),
        u("A") + unit(0xD800) + u("¶Z"),
        u("xÀ") + unit(0xD801) + unit(0xDC00) + unit(0xD800) + u("Y"),
        unit(0xD801) + unit(0xD801) + unit(0xDC00) + u("B"),
    };
    for (const QString& text : broken) {
        const QString expected = text.toLower();
        std::vector<ushort> appended;
        appended.push_back('#'); // appends after what is there
        ZelNodeOrder::appendLowered(text, appended);
        std::vector<ushort> wanted(1, '#');
        wanted.insert(wanted.end(), expected.utf16(), expected.utf16() + expected.size());
        EXPECT_EQ(appended, wanted) << QString::number(text.at(0).unicode(), 16).toStdString();
    }
}

TEST(Zel_NodeTest, BrokenUtf16OrdersByItsToLowerForm)
{
    // Qt lowers an unpaired surrogate by rules that look at the whole text
    // (Qt 5 pairs it with the next unit, Qt 6 may replace it with U+FFFD),
    // so these pairs order as their toLower() forms do, whatever those are;
    // taking the surrogate for itself would get some of them wrong.
    const std::vector<std::pair<QString, QString>> pairs = {
        {u("A") + unit(0xD800) + u("x"), u("a") + unit(0xD800) + u("y")},
        {unit(0xD800) + u("A"), unit(0xD800) + u("a")},
        {unit(0xD800) + u("¶"), unit(0xD800) + u("\u24B6")},
        {unit(0xD800) + u("A"), unit(0xD800) + u("[")}, // Qt 5 reads U+D800 and A as one, leaving A
        // A case change before an unpaired surrogate in a stretch the two share.
        {u("Abcd") + unit(0xD800) + u("xyz0"), u("abcd") + unit(0xD800) + u("xyz1")},
        {u("Abcd") + unit(0xD800) + u("xyz1"), u("abcd") + unit(0xD800) + u("xyz0")},
        {u("B") + unit(0xDC00), u("b") + u("\xEF\xBF\xBD")},
        {u("b") + unit(0xD801), u("B") + unit(0xD801) + unit(0xDC00)},
        {u("\xF0\x90\x90\x80") + u("A"), u("\xF0\x90\x90\xA8") + unit(0xDC00)},
        {u("İ") + unit(0xD800), u("i\u0307") + unit(0xD800)},
        {unit(0xD801), QString()},
    };
    for (const auto& pair : pairs) {
        TestNode a(QStringLiteral("bin"), pair.first, QStringLiteral("m"));
        TestNode b(QStringLiteral("bin"), pair.second, QStringLiteral("m"));
        EXPECT_EQ(a < b, referenceLess(a, b)) << pair.first.size() << " " << pair.second.size();
        EXPECT_EQ(b < a, referenceLess(b, a)) << pair.first.size() << " " << pair.second.size();
    }
}

TEST(Zel_NodeTest, RelationsAreBuiltFromLessAndIdentity)
{
    // Same node (equal IDs) with different names: equal and also ordered.
    const TestNode a(QStringLiteral("bin"), QStringLiteral("a"), QStringLiteral("m1"), QStringLiteral("7"));
    const TestNode b(QStringLiteral("bin"), QStringLiteral("b"), QStringLiteral("m2"), QStringLiteral("7"));
    const TestNode c(QStringLiteral("bin"), QStringLiteral("c"), QStringLiteral("m3"), QStringLiteral("8"));
    // == != < <= > >= as "1" or "0".
    const auto relations = [](const TestNode& x, const TestNode& y) {
        return std::string{char('0' + (x == y)), char('0' + (x != y)), char('0' + (x < y)),
                           char('0' + (x <= y)), char('0' + (x > y)),  char('0' + (x >= y))};
    };
    EXPECT_EQ(relations(a, b), "101101");
    EXPECT_EQ(relations(b, a), "100101");
    EXPECT_EQ(relations(a, c), "011100");
    EXPECT_EQ(relations(c, a), "010011");
}

TEST(Zel_NodeTest, ColorFromNameIgnoresCase)
{
    const std::vector<std::pair<const char*, int>> table = {
        {"black", 0x000000},     {"blue", 0x0000FF},    {"cyan", 0x00FFFF},   {"darkblue", 0x000080},
        {"darkgreen", 0x008000}, {"darkred", 0x800000}, {"green", 0x00FF00},  {"lightblue", 0x8080FF},
        {"lightred", 0xFF0000},  {"olive", 0x808000},   {"pink", 0xFF00FF},   {"purple", 0x800080},
        {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Zel_Node::colorFromName(row.first), row.second) << row.first;
        const std::string upper = QString::fromLatin1(row.first).toUpper().toStdString();
        EXPECT_EQ(Zel_Node::colorFromName(upper.c_str()), row.second) << upper;
    }
    EXPECT_EQ(Zel_Node::colorFromName("PiNk"), 0xFF00FF);
    // Latin-1 Ü folds to ü, not u.
    for (const char* unknown :
         {"red", "", "blu", "blue ", "zzz", "aaa", "bl\xDC\x65", "\xC0\xFF", (const char*)nullptr})
        EXPECT_EQ(Zel_Node::colorFromName(unknown), -1) << (unknown ? unknown : "null");
}

namespace {

// Counts the reads of the three texts that order it.
class CountingNode : public TestNode
{
public:
    using TestNode::TestNode;
    QString getName() override
    {
        ++names;
        return TestNode::getName();
    }
    QString getMimeType() override
    {
        ++mimeTypes;
        return TestNode::getMimeType();
    }
    QString getMoniker() override
    {
        ++monikers;
        return TestNode::getMoniker();
    }
    int names = 0;
    int mimeTypes = 0;
    int monikers = 0;
};

template <class Nodes>
std::vector<const Zel_Node*> pointers(const Nodes& nodes)
{
    std::vector<const Zel_Node*> result;
    for (const boost::shared_ptr<Zel_Node>& node : nodes)
        result.push_back(node.get());
    return result;
}

} // namespace

TEST(Zel_NodeListTest, EverySortByOrderIsAStableSortWithLessThatReadsEachNodeOnceAndPutsNullsLast)
{
    // Twenty nodes of four names in two cases and two kinds, every name
    // twice with one moniker: many ties to break by name, moniker and place.
    std::vector<boost::shared_ptr<CountingNode>> counted;
    Zel_NodeList list;
    for (int i = 0; i < 20; ++i) {
        const QString name = QString::fromLatin1(i % 2 ? "Take " : "take ") + QString::number(i % 4);
        counted.push_back(boost::make_shared<CountingNode>(QString::fromLatin1(i % 3 ? "clip" : "bin"), name,
                                                           QString::fromLatin1(i % 5 ? "m" : "n")));
        list.append(counted.back());
        if (i % 6 == 0)
            list.append(boost::shared_ptr<Zel_Node>());
    }
    std::vector<boost::shared_ptr<Zel_Node>> expected;
    for (const boost::shared_ptr<CountingNode>& n : counted)
        expected.push_back(n);
    const auto less
        = [](const boost::shared_ptr<Zel_Node>& a, const boost::shared_ptr<Zel_Node>& b) { return *a < *b; };
    std::stable_sort(expected.begin(), expected.end(), less);
    for (const boost::shared_ptr<CountingNode>& n : counted)
        n->names = n->mimeTypes = n->monikers = 0;
    // The other forms, and copies that must keep the old order.
    QList<boost::shared_ptr<Zel_Node>> plain(list.begin(), list.end());
    std::vector<boost::shared_ptr<Zel_Node>> vector(list.begin(), list.end());
    const std::vector<const Zel_Node*> before = pointers(list);
    const Zel_NodeList copy = list; // shares the items until sorted
    Zel_NodeList assigned;
    assigned.append(boost::make_shared<Zel_Node>()); // replaced, not kept
    assigned = list;

    list.sortByOrder();

    for (const boost::shared_ptr<CountingNode>& n : counted) {
        EXPECT_EQ(n->names, 1);
        EXPECT_EQ(n->mimeTypes, 1);
        EXPECT_EQ(n->monikers, 1);
    }
    ASSERT_EQ(list.size(), 24);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.at(i).get(), expected[i].get()) << i;
    for (int i = 20; i < 24; ++i)
        EXPECT_FALSE(list.at(i)) << i;

    Zel_NodeList::sortByOrder(plain);
    Zel_NodeList::sortByOrder(vector);
    EXPECT_EQ(pointers(plain), pointers(list));
    EXPECT_EQ(pointers(vector), pointers(list));
    EXPECT_EQ(pointers(copy), before);
    EXPECT_EQ(pointers(assigned), before);
}
