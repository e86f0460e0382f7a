// The slot index of a virtual member in its class's table.
#pragma once

#include <stddef.h>
#include <string.h>

namespace orv_test {

// From the pointer-to-member representation of the Itanium C++ ABI that GCC uses on both
// targets: a virtual member holds 1 + its byte offset into the table; -1 for a non-virtual one.
template <class F>
int SlotOf(F member) {
    static_assert(sizeof(F) == 2 * sizeof(ptrdiff_t));
    ptrdiff_t words[2];
    memcpy(words, &member, sizeof words);
    return (words[0] & 1) ? static_cast<int>((words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*))) : -1;
}

}  // namespace orv_test
