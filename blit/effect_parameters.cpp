// CEffectEx: the parameter table (description, lookup by name, typed reads and writes).
#include <string.h>

#include "blit/effect_parameter_array.h"
#include "orvane/effects.h"

namespace {

// The processor's truncating conversion: values it cannot hold (and NaN) give 0x80000000.
int32_t TruncateToInt(float value) {
    // The lower bound is the next float below -2147483648, so that value itself still passes. NaN
    // fails both comparisons, and the negation catches it before the cast, which would be
    // undefined.
    if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float FloatOf(uint32_t bits) {
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t BitsOf(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Comparing before testing for the end makes "ab" and "abc" differ at the third character,
        // where 0 meets 'c'.
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        if (*a == 0) return true;
    }
}

// The record of an index, or null outside the table.
EffectParameter* RecordAt(CEffectEx* e, int index) {
    if (!e->parameters || index < 0 || index >= e->parameterCount) return nullptr;
    // If parameterCount is raised to 10 over an array of 4, index 4 still gives null.
    if (index >= orv::ParameterArrayCount(e->parameters)) return nullptr;
    return &e->parameters[index];
}

// Called after the new value is stored, so the implementation can read it from the record. Without
// an attachment nothing happens.
void AnnounceChange(CEffectEx* e, int index) {
    if (e->handle != 0 && e->attachedTo) e->attachedTo->EffectParameterChanged(e, index);
}

}  // namespace

// An earlier array is let go of: copies that share it keep it alive.
BOOL CEffectEx::Initialize(int id, int user, uint32_t newFlags, int count, const char* names, const uint8_t* types) {
    effectId = id;
    userValue = user;
    flags = newFlags;
    // Only the pointer is kept, so the names must outlive this object and its copies.
    parameterNames = names;
    orv::ReleaseParameterArray(parameters);
    parameters = nullptr;
    parameterCount = 0;
    if (count <= 0) return 1;
    EffectParameter* records = orv::NewParameterArray(count);
    // On failure the new id, flags and names stay, with an empty table.
    if (!records) return 0;
    parameters = records;
    parameterCount = static_cast<int16_t>(count);
    // Without types the records keep type 0 from the zeroed allocation. The texture flag is added
    // after newFlags was stored, so it is not overwritten.
    if (types) {
        for (int i = 0; i < count; ++i) {
            records[i].type = types[i];
            if (types[i] == EFFECT_PARAM_TEXTURE) flags |= EFFECT_FLAG_TEXTURE;
        }
    }
    return 1;
}

int CEffectEx::GetParameterType(int index) {
    EffectParameter* p = RecordAt(this, index);
    return p ? p->type : 0;
}

// The names lie end to end, each closed by a zero, with at least parameterCount of them. In "red",
// "blue" a search for "BLUE" skips 3 + 1 bytes and returns 1; of equal names the first wins.
int CEffectEx::FindParameter(const char* name) {
    if (!parameterNames || !name) return -1;
    const char* candidate = parameterNames;
    for (int i = 0; i < parameterCount; ++i) {
        if (SameIgnoringCase(candidate, name)) return i;
        candidate += strlen(candidate) + 1;
    }
    return -1;
}

int CEffectEx::GetParameterInt(int index) {
    // Index -2 addresses extraValue, which lies outside the table and works without any
    // parameters.
    if (index == -2) return extraValue;
    EffectParameter* p = RecordAt(this, index);
    if (!p) return 0;
    switch (p->type) {
        case EFFECT_PARAM_INT:
        case EFFECT_PARAM_COLOUR:
            return static_cast<int32_t>(p->value);
        case EFFECT_PARAM_FLOAT:
            return TruncateToInt(FloatOf(p->value));
        default:
            return 0;
    }
}

float CEffectEx::GetParameterFloat(int index) {
    EffectParameter* p = RecordAt(this, index);
    if (!p) return 0.0f;
    switch (p->type) {
        case EFFECT_PARAM_INT:
        case EFFECT_PARAM_COLOUR:
            // The bits are read as signed first, so a colour of 0xFFFFFFFF gives -1.0.
            return static_cast<float>(static_cast<int32_t>(p->value));
        case EFFECT_PARAM_FLOAT:
            return FloatOf(p->value);
        default:
            return 0.0f;
    }
}

uint32_t CEffectEx::GetParameterTexture(int index) {
    EffectParameter* p = RecordAt(this, index);
    return (p && p->type == EFFECT_PARAM_TEXTURE) ? p->value : 0;
}

// Converts to the record's own type, so 3 is stored in a float record as the bits of 3.0. Copies
// sharing the array see the new value too, but only this object's implementation is told.
void CEffectEx::SetParameterInt(int index, int value) {
    if (index == -2) {
        extraValue = value;
        return;
    }
    EffectParameter* p = RecordAt(this, index);
    if (!p) return;
    switch (p->type) {
        case EFFECT_PARAM_INT:
        case EFFECT_PARAM_COLOUR:
            p->value = static_cast<uint32_t>(value);
            break;
        case EFFECT_PARAM_FLOAT:
            p->value = BitsOf(static_cast<float>(value));
            break;
        default:
            // Leaves without an announcement, since nothing was stored.
            return;
    }
    AnnounceChange(this, index);
}

void CEffectEx::SetParameterFloat(int index, float value) {
    EffectParameter* p = RecordAt(this, index);
    if (!p) return;
    switch (p->type) {
        case EFFECT_PARAM_INT:
        case EFFECT_PARAM_COLOUR:
            // The fraction is dropped: 3.9 is stored as 3 and -2.7 as -2.
            p->value = static_cast<uint32_t>(TruncateToInt(value));
            break;
        case EFFECT_PARAM_FLOAT:
            p->value = BitsOf(value);
            break;
        default:
            return;
    }
    AnnounceChange(this, index);
}

void CEffectEx::SetParameterTexture(int index, uint32_t value) {
    EffectParameter* p = RecordAt(this, index);
    if (p && p->type == EFFECT_PARAM_TEXTURE) p->value = value;
}
