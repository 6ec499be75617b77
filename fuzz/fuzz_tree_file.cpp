// Fuzz target: the in-memory backend's tree file loader.
//
// Any bytes given to Zel_MemoryTree::fromJson either are refused with a
// non-empty message, or give a tree whose saved text loads again and saves to
// the very same bytes (save, load, save). Never a crash, a sanitizer report
// or a hang; scripts/fuzz.sh caps the input size, so memory stays bounded.
#include "fuzz_tree_check.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::checkTreeFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    return 0;
}
