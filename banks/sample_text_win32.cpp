// Sample name conversions through the wide-character layer's conversion code page.
#include <stdlib.h>
#include <string.h>

#include "banks/sample_text.h"
#include "files/wide_layer.h"

namespace orv {

char* SampleNameToAnsi(const OrvChar16* text, int units) {
    // Null, empty and negative lengths end here as an empty string from calloc, which callers can
    // free like any other result.
    if (!text || units <= 0) return static_cast<char*>(calloc(1, 1));
    return wide::NewAnsi(text, units, wide::ResolveCodePage(ORV_CONVERSION_CODE_PAGE));
}

OrvChar16* SampleNameFromAnsi(const char* text) {
    // Null must be caught before strlen, which cannot take it.
    if (!text) return static_cast<OrvChar16*>(calloc(1, sizeof(OrvChar16)));
    return wide::NewWide(text, static_cast<int>(strlen(text)), wide::ResolveCodePage(ORV_CONVERSION_CODE_PAGE));
}

}  // namespace orv
