/// \file
/// ZelMemory.h: the in-memory backend in one include.
///
///     #include <zel/ZelMemory.h>
///
/// brings in the whole client interface (zel/Zel.h) and every public class of
/// the in-memory backend: the session (Zel_MemorySession), the stores it opens
/// by URL (Zel_Store), the asset tree with its bundled sample
/// (Zel_MemoryTree), its nodes (Zel_MemoryNode), its property manager, its
/// error record with the stable error codes (Zel_MemoryError,
/// Zel_MemoryErrorCodes) and its limits (Zel_MemoryLimits). Link Zel::memory.
#ifndef ZEL_ZELMEMORY_H
#define ZEL_ZELMEMORY_H

#include "zel/Zel.h"

#include "Zel_MemoryError.h"
#include "Zel_MemoryErrorCodes.h"
#include "Zel_MemoryLimits.h"
#include "Zel_MemoryNode.h"
#include "Zel_MemoryPropertyManager.h"
#include "Zel_MemorySession.h"
#include "Zel_MemoryTree.h"
#include "Zel_Store.h"

#endif
