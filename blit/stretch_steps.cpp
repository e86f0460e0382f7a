#include "blit/stretch_steps.h"

namespace orv {

namespace {

// The smallest source index i with (i + 1) x step >= (d + 1) << 16: the index at which the walk
// makes position d. srcSize when the walk ends first. Every product stays below 2^48.
int64_t Crossing(uint64_t step, int64_t srcSize, int64_t d) {
    if (step == 0) return srcSize;
    const uint64_t target = static_cast<uint64_t>(d + 1) << 16;
    const uint64_t i = (target + step - 1) / step - 1;
    return i < static_cast<uint64_t>(srcSize) ? static_cast<int64_t>(i) : srcSize;
}

// From position d on: i is the crossing of d (valid while d < made), previous that of d - 1.
template <class Word>
void Walk(uint64_t step64, int64_t d, int64_t made, int64_t i, int64_t previous, int64_t tail, bool groupFirst,
          int count, int32_t* out) {
    const Word step = static_cast<Word>(step64);
    Word reached = static_cast<Word>(i + 1) * step;  // wraps, unused, when the walk has ended
    for (int k = 0; k < count; ++k, ++d) {
        if (d >= made) {
            out[k] = static_cast<int32_t>(tail);
            continue;
        }
        const Word target = static_cast<Word>(d + 1) << 16;
        while (reached < target) {
            ++i;
            reached += step;
        }
        out[k] = static_cast<int32_t>(groupFirst ? previous + 1 : i);
        previous = i;
    }
}

}  // namespace

void MapAxis(uint64_t step, int srcSize, int destSize, AxisRule rule, int first, int count, int32_t* out) {
    const int64_t last = srcSize - 1;
    // Positions the walk makes: one per whole unit the accumulator gains over the axis.
    const uint64_t walked = (static_cast<uint64_t>(srcSize) * step) >> 16;
    const int64_t made = walked < static_cast<uint64_t>(destSize) ? static_cast<int64_t>(walked) : destSize;
    const bool groupFirst = rule == AxisRule::kColumns && step < 0x10000;

    int64_t tail;
    if (rule == AxisRule::kRows) {
        tail = made == 0 ? last : Crossing(step, srcSize, made - 1);
    } else if (!groupFirst) {
        tail = last;
    } else {
        tail = made == 0 ? 0 : Crossing(step, srcSize, made - 1) + 1;
        if (tail > last) tail = last;  // the last group closed on the last pixel
    }

    const int64_t start = first;
    const int64_t i0 = start < made ? Crossing(step, srcSize, start) : srcSize;
    const int64_t previous0 = groupFirst && start > 0 && start < made ? Crossing(step, srcSize, start - 1) : -1;
    // Below 65536 destination positions every product fits 32 bits (S x step <= D << 16).
    if (destSize < 0x10000)
        Walk<uint32_t>(step, start, made, i0, previous0, tail, groupFirst, count, out);
    else
        Walk<uint64_t>(step, start, made, i0, previous0, tail, groupFirst, count, out);
}

}  // namespace orv
