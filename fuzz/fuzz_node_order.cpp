// Fuzz target: the order of nodes (Zel_Node::operator< and
// Zel_NodeList::sortByOrder).
//
// The input decodes into up to 24 nodes (and some null pointers): mime types
// from the known list, in other case and unknown; names with case variants,
// non-Latin-1 letters whose lower case differs, broken UTF-16 and equal
// names; monikers that repeat. Checked:
//   - operator< is a strict weak ordering on the set: irreflexive,
//     asymmetric, transitive, and incomparability is transitive;
//   - it agrees with the plain rule: rank (Zel_MimeTypeSpec::getSortOrder),
//     then name.toLower(), then name, then moniker, each compared with
//     QString's operator<;
//   - every form of sortByOrder gives exactly what std::stable_sort with
//     operator< gives, null pointers last in the order they had.
#include "fuzz_support.h"

#include "Zel_MimeTypeSpec.h"
#include "Zel_Node.h"
#include "Zel_NodeList.h"

#include <QList>
#include <QString>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A node whose server data is its name and mime type, as a backend's node.
class FuzzNode : public Zel_Node
{
public:
    FuzzNode(const QString& mimeType, const QString& name, const QString& moniker, int id)
        : mMimeType(mimeType)
        , mName(name)
        , mId(id)
    {
        setMoniker(moniker);
    }

    QString getName() override { return mName; }
    QString getMimeType() override { return mMimeType; }

    int id() const { return mId; }

private:
    QString mMimeType;
    QString mName;
    int mId;
};

using NodeSP = boost::shared_ptr<Zel_Node>;

const char* const kMimeTypes[] = {
    "sequence",
    "masterclipewc",
    "masterclip",
    "clip",
    "stereomasterclip",
    "audioclipewc",
    "audioclip",
    "subclip",
    "stereosubclip",
    "effect",
    "renderedeffect",
    "motioneffect",
    "group",
    "filemob",
    "project",
    "bin",
    "folder",
    "catalog",
    "workspace",
    "playbackdevices",
    "Asset",
    "physical",
    "asset",
    "Bin",
    "",
    "unknown",
    "zzz",
};

// Names that differ by case only, by letters whose lower case is not in
// Latin-1 or changes length, equal names, and prefixes of each other.
const char* const kNames[] = {
    "a",
    "A",
    "ab",
    "aB",
    "Ab",
    "AB",
    "b",
    "B",
    "Clip 001",
    "clip 001",
    "Clip 0010",
    "Clip 00",
    "",
    " ",
    "\xc3\x84",
    "\xc3\xa4",
    "\xc3\x85",
    "\xce\xa3",
    "\xcf\x83",
    "\xcf\x82",
    "\xc4\xb0",
    "i",
    "I",
    "\xc4\xb1",
    "\xe1\xba\x9e",
    "\xc3\x9f",
    "ss",
    "SS",
    "\xe2\x84\xaa",
    "k",
    "K",
    "\xef\xbc\xa1",
    "\xef\xbd\x81",
    "zz",
    "Zz",
    "clip",
    "Clip",
    "clip 001 long name that shares twelve units",
    "clip 001 long name that shares twelve UNITS",
};

QString pick(ZelFuzz::Reader& in, const char* const* table, unsigned count, unsigned maxText)
{
    const unsigned choice = in.byte();
    if (choice < 5 * count)
        return QString::fromUtf8(table[choice % count]);
    if (choice < 6 * count) // two entries joined: long shared prefixes
        return QString::fromUtf8(table[choice % count]) + QString::fromUtf8(table[in.byte() % count]);
    return in.text(maxText);
}

// The plain rule: rank, then lower-case name, then name, then moniker.
bool referenceLess(Zel_Node& a, Zel_Node& b)
{
    const long rankA = Zel_MimeTypeSpec::getSortOrder(a.getMimeType());
    const long rankB = Zel_MimeTypeSpec::getSortOrder(b.getMimeType());
    if (rankA != rankB)
        return rankA < rankB;
    const QString nameA = a.getName();
    const QString nameB = b.getName();
    const QString lowerA = nameA.toLower();
    const QString lowerB = nameB.toLower();
    if (lowerA != lowerB)
        return lowerA < lowerB;
    if (nameA != nameB)
        return nameA < nameB;
    return a.getMoniker() < b.getMoniker();
}

QString describe(const NodeSP& node)
{
    if (!node)
        return QStringLiteral("(null)");
    auto* n = static_cast<FuzzNode*>(node.get());
    return QString::number(n->id()) + QStringLiteral(" [") + n->getMimeType() + QStringLiteral("] \"") + n->getName()
        + QStringLiteral("\" ") + n->getMoniker();
}

QString describe(const std::vector<NodeSP>& nodes)
{
    QString text;
    for (const NodeSP& node : nodes)
        text += describe(node) + QLatin1Char('\n');
    return text;
}

bool lessSP(const NodeSP& a, const NodeSP& b)
{
    return *a < *b;
}

// std::stable_sort with operator<, null pointers moved last in their order.
std::vector<NodeSP> referenceSort(std::vector<NodeSP> nodes)
{
    auto firstNull = std::stable_partition(nodes.begin(), nodes.end(), [](const NodeSP& n) { return bool(n); });
    std::stable_sort(nodes.begin(), firstNull, lessSP);
    return nodes;
}

void checkSame(const std::vector<NodeSP>& expected, const std::vector<NodeSP>& got, const char* what)
{
    bool same = expected.size() == got.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i)
        same = expected[i] == got[i];
    ZEL_FUZZ_CHECK(same, what,
                   QStringLiteral("expected:\n") + describe(expected) + QStringLiteral("got:\n") + describe(got));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    std::vector<NodeSP> nodes;
    const unsigned mimeCount = sizeof(kMimeTypes) / sizeof(kMimeTypes[0]);
    const unsigned nameCount = sizeof(kNames) / sizeof(kNames[0]);
    while (!in.atEnd() && nodes.size() < 24) {
        if (in.byte() < 8) {
            nodes.push_back(NodeSP());
            continue;
        }
        const QString mimeType = pick(in, kMimeTypes, mimeCount, 12);
        const QString name = pick(in, kNames, nameCount, 16);
        const unsigned monikerChoice = in.byte();
        const QString moniker = monikerChoice < 200 ? QStringLiteral("m%1").arg(monikerChoice % 8) : in.text(6);
        nodes.push_back(boost::make_shared<FuzzNode>(mimeType, name, moniker, int(nodes.size())));
    }

    std::vector<NodeSP> present;
    for (const NodeSP& node : nodes) {
        if (node)
            present.push_back(node);
    }
    const std::size_t n = present.size();
    // less[i][j]: present[i] < present[j], checked against the plain rule.
    std::vector<std::vector<char>> less(n, std::vector<char>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            less[i][j] = *present[i] < *present[j];
            if (bool(less[i][j]) != referenceLess(*present[i], *present[j]))
                ZelFuzz::fail("operator< follows the plain rule",
                              describe(present[i]) + QStringLiteral(" < ") + describe(present[j]));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (less[i][i])
            ZelFuzz::fail("irreflexive", describe(present[i]));
        for (std::size_t j = 0; j < n; ++j) {
            if (less[i][j] && less[j][i])
                ZelFuzz::fail("asymmetric", describe(present[i]) + '\n' + describe(present[j]));
            for (std::size_t k = 0; k < n; ++k) {
                auto three
                    = [&] { return describe(present[i]) + '\n' + describe(present[j]) + '\n' + describe(present[k]); };
                if (less[i][j] && less[j][k] && !less[i][k])
                    ZelFuzz::fail("transitive", three());
                const bool equivIJ = !less[i][j] && !less[j][i];
                const bool equivJK = !less[j][k] && !less[k][j];
                if (equivIJ && equivJK && (less[i][k] || less[k][i]))
                    ZelFuzz::fail("incomparability is transitive", three());
            }
        }
    }

    const std::vector<NodeSP> expected = referenceSort(nodes);

    std::vector<NodeSP> vector = nodes;
    Zel_NodeList::sortByOrder(vector);
    checkSame(expected, vector, "sortByOrder(std::vector) is a stable sort by operator<");

    QList<NodeSP> qlist(nodes.begin(), nodes.end());
    Zel_NodeList::sortByOrder(qlist);
    checkSame(expected, std::vector<NodeSP>(qlist.begin(), qlist.end()), "sortByOrder(QList) is a stable sort");

    Zel_NodeList list;
    for (const NodeSP& node : nodes)
        list.append(node);
    list.sortByOrder();
    checkSame(expected, std::vector<NodeSP>(list.begin(), list.end()), "Zel_NodeList::sortByOrder is a stable sort");
    return 0;
}
