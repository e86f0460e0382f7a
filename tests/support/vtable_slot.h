// The slot index of a virtual member in its class's table.
#pragma once

#include <stdint.h>
#include <string.h>

namespace orv_test {

// Under the Itanium C++ ABI (both builds) a pointer to a virtual member holds 1 + the slot's
// byte offset in the table.
template <class F>
int SlotOf(F member) {
    uintptr_t raw;
    memcpy(&raw, &member, sizeof raw);
    return static_cast<int>((raw - 1) / sizeof(void*));
}

}  // namespace orv_test
