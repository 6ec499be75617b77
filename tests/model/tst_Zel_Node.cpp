#include "Zel_MimeTypeSpec.h"
#include "Zel_Node.h"
#include "Zel_NodeList.h"
#include "zel_nodeorder_p.h"

#include <boost/make_shared.hpp>

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// A node as a backend would make it: name and mime type from "the server",
// identity set through the protected setters. Counts the reads of the texts
// that order it.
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

    QString getName() override
    {
        reads += 'n';
        return mName;
    }
    QString getMimeType() override
    {
        reads += 't';
        return mMimeType;
    }
    QString getMoniker() override
    {
        reads += 'm';
        return Zel_Node::getMoniker();
    }
    std::string reads;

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

// One UTF-16 unit, paired or not.
QString unit(ushort value)
{
    return QString(QChar(value));
}

} // namespace

TEST(Zel_NodeTest, BaseNodeIsOnlyUserPlacedAndKindsFollowTheMimeMasks)
{
    Zel_Node base(QStringLiteral("id-7"));
    const QString texts = base.getMoniker() + base.getMasterMoniker() + base.getParentNodeID() + base.getName()
        + base.getMimeType() + base.getPropertyValue(QStringLiteral("Name")) + base.getMobID().toZelString()
        + base.getPath().toZelString(QStringLiteral("/"));
    EXPECT_TRUE(texts.isEmpty()) << texts.toStdString();
    EXPECT_TRUE(base.getPropertyValueAsDateTime(QStringLiteral("ModifiedDate")).isNull());
    const std::vector<bool> predicates
        = {base.isValid(),    base.isFolder(),    base.isMedia(),        base.isAbstractAsset(),  base.isUserPlaced(),
           base.isReserved(), base.isSyncedBin(), base.isSyncedFolder(), base.isValidDropTarget()};
    EXPECT_EQ(predicates, (std::vector<bool>{false, false, false, false, true, false, false, false, false}));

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
    EXPECT_TRUE(same(stored("mon-a", "7"), stored("mon-b", "7")) && same(stored("same", "1"), stored("same", "2")));
    EXPECT_TRUE(!same(stored("x", "1"), stored("X", "2")) && stored("x", "1") != stored("X", "2"));
    // Empty IDs and empty monikers: the same node.
    EXPECT_TRUE(same(Zel_Node(), stored("", "")) && Zel_Node() == Zel_Node());

    // Only this node's stored ID counts; the other's is asked virtually.
    EXPECT_FALSE(same(VirtualIdentityNode("7", "v"), stored("s", "7"))); // its stored ID is empty: v and s differ
    EXPECT_TRUE(same(stored("s", "7"), VirtualIdentityNode("7", "v")));
    EXPECT_TRUE(same(VirtualIdentityNode("8", "s"), stored("s", "7"))); // monikers through the override

    // A null pointer is no node.
    EXPECT_FALSE(stored("s", "7").sameNode(nullptr) || Zel_Node().sameNode(nullptr));
}

TEST(Zel_NodeTest, OrdersByRankThenNameIgnoringCaseThenCaseThenMoniker)
{
    // Nodes as "mime:name:moniker"; '<' when the first sorts strictly before
    // the second, '=' when neither sorts before the other.
    // (fuzz_node_order checks the order against this rule on many names.)
    const std::vector<std::tuple<const char*, const char*, char>> pairs = {
        {"sequence:zzz", "masterclip:aaa", '<'}, // rank beats name
        {"other:a:m", "unlisted:a:m", '='},      // unknown types share the last rank
        {"bin:abc", "bin:ABD", '<'},             // name ignoring case,
        {"bin:Abc", "bin:abc", '<'},             // then case,
        {"bin:same:m1", "bin:same:m2", '<'},     // then moniker
        // The lowered names are toLower()'s: µ (U+00B5) stays itself, so sorts
        // before Μ/μ (U+03BC); Ÿ (U+0178) lowers to ÿ (U+00FF); Σ lowers to σ
        // (U+03C3), after ς (U+03C2), where case folding would tie them.
        {"bin:µ", "bin:Μ", '<'},
        {"bin:ÿa", "bin:Ÿb", '<'},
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

TEST(Zel_NodeTest, LoweringOneCodePointAtATimeMatchesToLower)
{
    // The ordering never builds a lowered name: it lowers code point by code
    // point and relies on that giving exactly QString::toLower(), in one unit
    // or two: ASCII, Latin-1 (µ, ×, ÿ), İ (full lower case of two), Ÿ, a
    // title case, final sigma, ẞ, Ω, K, Ɐ, supplementary letters, the last.
    for (uint cp : {0x41u,  0x7Au,   0xB5u,   0xC0u,   0xD7u,   0xDEu,   0xFFu,    0x130u,   0x178u,   0x1C5u,
                    0x3A3u, 0x1E9Eu, 0x2126u, 0x212Au, 0x2C6Fu, 0xFFFDu, 0x10400u, 0x1E900u, 0x1F600u, 0x10FFFFu}) {
        const bool pair = QChar::requiresSurrogates(cp);
        QString text(QChar(pair ? ushort(QChar::highSurrogate(cp)) : ushort(cp)));
        if (pair)
            text += QChar(QChar::lowSurrogate(cp));
        const QString expected = text.toLower();
        const std::vector<ushort> wanted(expected.utf16(), expected.utf16() + expected.size());
        ushort units[2] = {0, 0};
        std::vector<ushort> appended;
        ZelNodeOrder::appendLowered(text, appended);
        EXPECT_EQ(std::vector<ushort>(units, units + ZelNodeOrder::lowerCodePoint(cp, units)), wanted)
            << std::hex << cp;
        EXPECT_EQ(appended, wanted) << std::hex << cp;
    }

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
        const QString expected = QStringLiteral("#") + text.toLower();
        std::vector<ushort> appended(1, '#'); // appends after what is there
        ZelNodeOrder::appendLowered(text, appended);
        EXPECT_EQ(appended, std::vector<ushort>(expected.utf16(), expected.utf16() + expected.size()))
            << QString::number(text.at(0).unicode(), 16).toStdString();
    }
}

TEST(Zel_NodeTest, RelationsAreBuiltFromLessAndIdentity)
{
    // Same node (equal IDs) with different names: equal and also ordered.
    const TestNode a("bin", "a", "m1", "7"), b("bin", "b", "m2", "7"), c("bin", "c", "m3", "8");
    // == != < <= > >= as "1" or "0".
    const auto relations = [](const TestNode& x, const TestNode& y) {
        return std::string{char('0' + (x == y)), char('0' + (x != y)), char('0' + (x < y)),
                           char('0' + (x <= y)), char('0' + (x > y)),  char('0' + (x >= y))};
    };
    EXPECT_EQ(relations(a, b) + " " + relations(b, a) + " " + relations(a, c) + " " + relations(c, a),
              "101101 100101 011100 010011");
}

TEST(Zel_NodeTest, ColorFromNameIgnoresCase)
{
    // Unknown names give -1; Latin-1 Ü folds to ü, not u.
    // clang-format off
    const std::vector<std::pair<const char*, int>> table = {
        {"black", 0x000000}, {"blue", 0x0000FF}, {"cyan", 0x00FFFF}, {"darkblue", 0x000080},
        {"darkgreen", 0x008000}, {"darkred", 0x800000}, {"green", 0x00FF00}, {"lightblue", 0x8080FF},
        {"LIGHTRED", 0xFF0000}, {"olive", 0x808000}, {"PiNk", 0xFF00FF}, {"purple", 0x800080},
        {"teal", 0x008080}, {"white", 0xFFFFFF}, {"yellow", 0xFFFF00}, {"red", -1}, {"", -1}, {"blu", -1},
        {"blue ", -1}, {"bl\xDC\x65", -1}, {"\xC0\xFF", -1}, {nullptr, -1},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(Zel_Node::colorFromName(row.first), row.second) << (row.first ? row.first : "null");
}

TEST(Zel_NodeListTest, SortByOrderReadsEachNodeOnceAndLeavesCopiesInTheOldOrder)
{
    // Ties broken by name case, moniker and place; nulls in between. (The
    // order itself, in every form, is checked against std::stable_sort by
    // fuzz_node_order.)
    const char* const nodes[][3]
        = {{"bin", "take", "m"}, {"clip", "Take", "m"}, {"clip", "take", "m"}, {"clip", "take", "n"},
           {"bin", "Take", "m"}, {"clip", "take", "m"}, {"clip", "a", "m"},    {"bin", "take", "m"}};
    std::vector<boost::shared_ptr<TestNode>> counted;
    Zel_NodeList list;
    for (int i = 0; i < 8; ++i) {
        counted.push_back(boost::make_shared<TestNode>(nodes[i][0], nodes[i][1], nodes[i][2]));
        list.append(counted.back());
        if (i % 3 == 0)
            list.append(boost::shared_ptr<Zel_Node>());
    }
    const auto pointers = [](const auto& nodes) {
        std::vector<const Zel_Node*> result;
        for (const boost::shared_ptr<Zel_Node>& node : nodes)
            result.push_back(node.get());
        return result;
    };
    const std::vector<const Zel_Node*> before = pointers(list);
    const Zel_NodeList copy = list; // shares the items until sorted
    Zel_NodeList assigned;
    assigned.append(boost::make_shared<Zel_Node>()); // replaced, not kept
    assigned = list;
    QList<boost::shared_ptr<Zel_Node>> plain(list.begin(), list.end());

    list.sortByOrder();

    for (const boost::shared_ptr<TestNode>& n : counted) {
        std::sort(n->reads.begin(), n->reads.end());
        EXPECT_EQ(n->reads, "mnt"); // name, mime type and moniker once each
    }
    EXPECT_TRUE(list.first().get() == counted[6].get() && !list.last()); // "a", the first clip; nulls last
    Zel_NodeList::sortByOrder(plain);
    EXPECT_EQ(pointers(plain), pointers(list));
    EXPECT_EQ(pointers(copy), before);
    EXPECT_EQ(pointers(assigned), before);
}
