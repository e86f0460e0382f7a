// Heap compaction, also used by the allocation routines before their one retry.
#include "orvane/memory.h"
#include "platform/os.h"

extern "C" int ORVANE_CDECL CompactHeap(int, int) {
    orv::os::CompactHeap();
    return 0;
}
