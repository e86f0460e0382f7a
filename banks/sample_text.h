// Sample names between their stored UTF-16 form and the ANSI form of the ANSI entries and the
// checksum, and the case-insensitive comparisons that find samples and channels by name.
#pragma once

#include "orvane/types.h"

namespace orv {

// Zero-terminated blocks from malloc (free them), null when memory is short; null text gives "".
// Under Windows the conversion code page; on the host Latin-1, '?' for what it cannot spell.
char* SampleNameToAnsi(const OrvChar16* text, int units);
OrvChar16* SampleNameFromAnsi(const char* text);

int SampleNameUnits(const OrvChar16* text);
// The units before the first zero among the first max (max when there is none).
int SampleNameUnits(const OrvChar16* text, int max);
// Equal ignoring the case of ASCII and Latin-1 letters; a null name equals "".
bool SampleNamesEqual(const OrvChar16* a, const OrvChar16* b);
bool SampleAnsiNamesEqual(const char* a, const char* b);

}  // namespace orv
