// The parameter array of effect objects. Copies of an effect share one array, so it carries a
// reference count in a header just before the records; the record pointer stays what callers
// and drivers see in the object.
#pragma once

#include "orvane/effects.h"

namespace orv {

// count zero-filled records with one reference; null when count <= 0 or memory is short.
EffectParameter* NewParameterArray(int count);
// One more holder of the array (null is allowed).
EffectParameter* RetainParameterArray(EffectParameter* records);
// One holder less; the last one frees the array.
void ReleaseParameterArray(EffectParameter* records);
// How many records were allocated (0 for null): indices are checked against it as well as against
// the object's count, which is a public 16-bit field.
int ParameterArrayCount(const EffectParameter* records);
// How many holders share the array (0 for null); for tests.
int ParameterArrayHolders(const EffectParameter* records);

}  // namespace orv
