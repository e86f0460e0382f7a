// Sample name conversions on the host, which has no code pages: Latin-1, the code page whose
// units map one to one onto the first 256 of UTF-16.
#include <stdlib.h>
#include <string.h>

#include "banks/sample_text.h"

namespace orv {

char* SampleNameToAnsi(const OrvChar16* text, int units) {
    if (!text || units < 0) units = 0;
    auto* out = static_cast<char*>(malloc(static_cast<size_t>(units) + 1));
    if (!out) return nullptr;
    for (int i = 0; i < units; ++i) out[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
    out[units] = 0;
    return out;
}

OrvChar16* SampleNameFromAnsi(const char* text) {
    size_t n = text ? strlen(text) : 0;
    auto* out = static_cast<OrvChar16*>(malloc((n + 1) * sizeof(OrvChar16)));
    if (!out) return nullptr;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(text[i]);
    out[n] = 0;
    return out;
}

}  // namespace orv
