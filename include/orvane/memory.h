// Allocation routines and the indexed list.
#pragma once

#include "orvane/types.h"

ORVANE_EXTERN_C {
// Gives free heap memory back to the system. Both arguments are ignored; returns 0.
ORVANE_API int ORVANE_CDECL CompactHeap(int unused1, int unused2);
}
