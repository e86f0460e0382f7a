// The Orvane demo: what the library does, as a user sees it. Takes the output folder as its
// argument.
#include <stdio.h>

#include "orvane.h"

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : ".";
    printf("Orvane demo, writing to %s\n", out);
    printf("heap compacted: %d\n", CompactHeap(0, 0));
    return 0;
}
