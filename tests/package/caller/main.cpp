// Calls the library through the installed headers and import library, and says what it got.
#include <stdio.h>

#include "orvane.h"

int main() {
    HMODULE dll = GetModuleHandleA("Orvane.dll");
    int compacted = CompactHeap(0, 0);
    printf("Orvane %s loaded: %s\n", ORVANE_FOUND_VERSION, dll ? "yes" : "no");
    printf("CompactHeap(0, 0) = %d\n", compacted);
    return dll && compacted == 0 ? 0 : 1;
}
