// The nearest-neighbour mapping of one axis of a stretch: a 16.16 fixed-point step and an
// accumulator that starts at one step. Every source index in turn adds one step; each time the
// accumulator passes a whole unit one destination position is made.
#pragma once

#include <stdint.h>

namespace orv {

// (destination size << 16) / source size, formed in 64 bits: in 32 bits a destination of 65536
// or more would wrap. Smaller sizes give the same values as the 32-bit form. Both sizes >= 1.
inline uint64_t StretchStep(int destSize, int srcSize) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(destSize)) << 16) / static_cast<uint32_t>(srcSize);
}

// Which source index a destination position takes.
enum class AxisRule {
    kRows,     // the index at which the accumulator passes the position (the last of a group)
    kColumns,  // the same when enlarging; when reducing, the first index of the group
};

// Writes, for the destination positions first .. first + count - 1, the source index each one
// takes under the accumulator walk, computed directly from the position instead of walking the
// whole axis. Positions the walk leaves open at the end take what the walk's last step gives:
// rows a copy of the last row made (the last source row when none was made), columns the final
// source pixel when enlarging and the first pixel of the unfinished group when reducing.
void MapAxis(uint64_t step, int srcSize, int destSize, AxisRule rule, int first, int count, int32_t* out);

}  // namespace orv
