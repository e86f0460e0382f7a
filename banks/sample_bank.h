// Inside the sample bank (table 1): where an item keeps its name and data, and its checksum.
#pragma once

#include "orvane/banks.h"

namespace orv {

SampleItem* SampleItemOf(AppContext* app, int handle);
inline OrvChar16* SampleName(SampleItem* item) { return reinterpret_cast<OrvChar16*>(item + 1); }
inline uint8_t* SampleData(SampleItem* item) { return reinterpret_cast<uint8_t*>(item) + item->bank.headerSize; }
inline int SampleType(const SampleItem* item) { return static_cast<int>(item->flags & SAMPLE_TYPE_MASK); }
// Stored name length in units for a name of so many characters: room for the zero, in fours.
inline int SampleNameLength(int characters) { return (characters + 4) & ~3; }
// Bytes the ANSI form of a name of so many bytes takes in the checksum: the zero, in fours.
inline int SampleAnsiLength(int bytes) { return (bytes + 4) & ~3; }
// Over the header words after the common header (the name length given in ANSI bytes), the
// ANSI name zero-padded and the data, so that the two forms of one sample agree. Returns 0
// when memory is short for the ANSI name.
uint32_t SampleItemChecksum(SampleItem* item);
// AddSample on a name given as units of UTF-16 (not zero-terminated) at handle, 0 for a new one.
int StoreSample(AppContext* app, int flags, int handle, const OrvChar16* name, int units, const void* data, int size);

}  // namespace orv
