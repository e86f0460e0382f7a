// Comparing sample and channel names ignoring case: ASCII and the Latin-1 letters, the same on
// every platform so that a name found on one is found on the other.
#include "banks/sample_text.h"

namespace orv {

namespace {

unsigned Fold(unsigned c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

template <typename Unit, typename Wide>
bool EqualFolded(const Unit* a, const Unit* b) {
    static const Unit empty[1] = {0};
    if (!a) a = empty;
    if (!b) b = empty;
    for (;; ++a, ++b) {
        unsigned x = Fold(static_cast<Wide>(*a)), y = Fold(static_cast<Wide>(*b));
        if (x != y) return false;
        if (x == 0) return true;
    }
}

}  // namespace

int SampleNameUnits(const OrvChar16* text) {
    int n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

int SampleNameUnits(const OrvChar16* text, int max) {
    int n = 0;
    if (text)
        while (n < max && text[n]) ++n;
    return n;
}

bool SampleNamesEqual(const OrvChar16* a, const OrvChar16* b) { return EqualFolded<OrvChar16, uint16_t>(a, b); }

bool SampleAnsiNamesEqual(const char* a, const char* b) { return EqualFolded<char, uint8_t>(a, b); }

}  // namespace orv
