// The check of the tree file targets: a file given to Zel_MemoryTree::fromJson
// is either refused with a message that names it, or loads into a tree whose
// saved text loads again and saves to the very same bytes.
#ifndef ZEL_FUZZ_TREE_CHECK_H
#define ZEL_FUZZ_TREE_CHECK_H

#include "fuzz_support.h"

#include "Zel_MemoryTree.h"

#include <QByteArray>
#include <QString>

namespace ZelFuzz {

// Returns true when the file loaded.
inline bool checkTreeFile(const QByteArray& json)
{
    QString error;
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, QStringLiteral("input.json"), &error);
    if (!tree) {
        ZEL_FUZZ_CHECK(!error.isEmpty(), "a refused file has a message");
        ZEL_FUZZ_CHECK(error.startsWith(QLatin1String("input.json")), "the message names the file", error);
        return false;
    }
    ZEL_FUZZ_CHECK(error.isEmpty(), "a loaded file leaves the message empty", error);

    const QByteArray saved = tree->toJson();
    QString reloadError;
    const boost::shared_ptr<Zel_MemoryTree> reloaded
        = Zel_MemoryTree::fromJson(saved, QStringLiteral("saved.json"), &reloadError);
    ZEL_FUZZ_CHECK(bool(reloaded), "a saved tree loads again",
                   reloadError + QLatin1Char('\n') + QString::fromUtf8(saved));
    const QByteArray savedAgain = reloaded->toJson();
    ZEL_FUZZ_CHECK(savedAgain == saved, "save, load, save gives the same text",
                   QString::fromUtf8(saved) + QStringLiteral("\n----\n") + QString::fromUtf8(savedAgain));
    ZEL_FUZZ_CHECK(reloaded->nodeCount() == tree->nodeCount(), "the reloaded tree has as many nodes");
    return true;
}

} // namespace ZelFuzz

#endif
