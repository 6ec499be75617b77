// Fuzz target: the in-memory backend's tree file loader.
//
// Any bytes given to Zel_MemoryTree::fromJson either are refused with a
// non-empty message, or give a tree whose saved text loads again and saves to
// the very same bytes (save, load, save). Never a crash, a sanitizer report
// or a hang; scripts/fuzz.sh caps the input size, so memory stays bounded.
#include "fuzz_support.h"

#include "Zel_MemoryTree.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
        const QByteArray json(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QString error;
    const boost::shared_ptr<Zel_MemoryTree> tree = Zel_MemoryTree::fromJson(json, QStringLiteral("input.json"), &error);
    if (!tree) {
        ZEL_FUZZ_CHECK(!error.isEmpty(), "a refused file has a message");
        ZEL_FUZZ_CHECK(error.startsWith(QLatin1String("input.json")), "the message names the file", error);
        return 0;
    }
    ZEL_FUZZ_CHECK(error.isEmpty(), "a loaded file leaves the message empty", error);

    const QByteArray saved = tree->toJson();
    QString reloadError;
    const boost::shared_ptr<Zel_MemoryTree> reloaded =
        Zel_MemoryTree::fromJson(saved, QStringLiteral("saved.json"), &reloadError);
    ZEL_FUZZ_CHECK(bool(reloaded), "a saved tree loads again", reloadError + QLatin1Char('\n') + QString::fromUtf8(saved));
    const QByteArray savedAgain = reloaded->toJson();
    ZEL_FUZZ_CHECK(savedAgain == saved, "save, load, save gives the same text",
          QString::fromUtf8(saved) + QStringLiteral("\n----\n") + QString::fromUtf8(savedAgain));
    ZEL_FUZZ_CHECK(reloaded->nodeCount() == tree->nodeCount(), "the reloaded tree has as many nodes");
    return 0;
}
