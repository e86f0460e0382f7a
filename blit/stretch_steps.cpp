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

    int64_t d = first;
    int64_t i = d < made ? Crossing(step, srcSize, d) : srcSize;
    uint64_t reached = static_cast<uint64_t>(i + 1) * step;
    int64_t previous = groupFirst && d > 0 && d < made ? Crossing(step, srcSize, d - 1) : -1;
    for (int k = 0; k < count; ++k, ++d) {
        if (d >= made) {
            out[k] = static_cast<int32_t>(tail);
            continue;
        }
        const uint64_t target = static_cast<uint64_t>(d + 1) << 16;
        while (reached < target) {
            ++i;
            reached += step;
        }
        out[k] = static_cast<int32_t>(groupFirst ? previous + 1 : i);
        previous = i;
    }
}

}  // namespace orv
