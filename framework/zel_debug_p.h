// The trace log as the library's own hot paths reach it.
#ifndef ZEL_DEBUG_P_H
#define ZEL_DEBUG_P_H

class Zel_Debug;

namespace ZelDebug {

// The process's Zel_Debug, without a copy of its shared pointer: every
// request checks the switch, and a copy would write the pointer's count
// from each worker thread in turn.
Zel_Debug& instance();

} // namespace ZelDebug

#endif
