/*
 * Keeps each array in one zeroed block, header first, and hands out the address just past the
 * header. The other functions step back from that address to reach the counts. The block lives
 * until releases have balanced the first reference and every retain.
 */
#include "blit/effect_parameter_array.h"

#include <stdlib.h>

#include "surface/surface_size.h"

namespace orv {

namespace {

// Eight bytes, so the records that follow keep their natural alignment.
struct ArrayHeader {
    int32_t holders;
    int32_t count;
};

// Valid only for pointers made by NewParameterArray; callers rule out null first.
ArrayHeader* HeaderOf(const EffectParameter* records) {
    return reinterpret_cast<ArrayHeader*>(const_cast<EffectParameter*>(records)) - 1;
}

}  // namespace

EffectParameter* NewParameterArray(int count) {
    if (count <= 0) return nullptr;
    // Summed in 64 bits so that a large count cannot wrap before the size check.
    int64_t bytes = static_cast<int64_t>(sizeof(ArrayHeader)) + static_cast<int64_t>(count) * sizeof(EffectParameter);
    if (!FitsAllocation(bytes)) return nullptr;
    auto* header = static_cast<ArrayHeader*>(calloc(1, static_cast<size_t>(bytes)));
    if (!header) return nullptr;
    header->holders = 1;
    header->count = count;
    return reinterpret_cast<EffectParameter*>(header + 1);
}

EffectParameter* RetainParameterArray(EffectParameter* records) {
    if (records) ++HeaderOf(records)->holders;
    return records;
}

void ReleaseParameterArray(EffectParameter* records) {
    if (!records) return;
    ArrayHeader* header = HeaderOf(records);
    // The header, not the records, is the address calloc returned.
    if (--header->holders == 0) free(header);
}

int ParameterArrayCount(const EffectParameter* records) { return records ? HeaderOf(records)->count : 0; }

int ParameterArrayHolders(const EffectParameter* records) { return records ? HeaderOf(records)->holders : 0; }

}  // namespace orv
