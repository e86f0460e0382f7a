// CEffectEx: construction, copies, attachment to a surface implementation. This unit emits the
// virtual table (its key function is the deleting destructor).
#include <new>

#include "blit/effect_parameter_array.h"
#include "orvane/effects.h"
#include "platform/diag.h"
#include "platform/vtable_export.h"

ORVANE_EXPORT_VTABLE(CEffectEx, "_ZTV9CEffectEx");

// extraValue is left alone: it is not part of the initial state.
CEffectEx::CEffectEx()
    : rgba(0xFFFFFFFFu),
      flags(0),
      effectId(0),
      handle(0),
      shortValue(0),
      parameterCount(0),
      parameterNames(nullptr),
      parameters(nullptr),
      attachedTo(nullptr),
      userValue(0) {}

// The copy shares the parameters; the attachment stays with the object that attached.
CEffectEx::CEffectEx(const CEffectEx& other)
    : rgba(other.rgba),
      flags(other.flags),
      effectId(other.effectId),
      handle(0),
      shortValue(other.shortValue),
      parameterCount(other.parameterCount),
      parameterNames(other.parameterNames),
      parameters(orv::RetainParameterArray(other.parameters)),
      attachedTo(nullptr),
      userValue(other.userValue),
      extraValue(other.extraValue) {}

// Becoming a copy of another effect ends this object's own attachment: the implementation
// would otherwise keep describing the effect this object no longer is.
CEffectEx& CEffectEx::operator=(const CEffectEx& other) {
    if (this == &other) return *this;
    CEffectEx::Detach();
    EffectParameter* previous = parameters;
    rgba = other.rgba;
    flags = other.flags;
    effectId = other.effectId;
    shortValue = other.shortValue;
    parameterCount = other.parameterCount;
    parameterNames = other.parameterNames;
    parameters = orv::RetainParameterArray(other.parameters);
    userValue = other.userValue;
    extraValue = other.extraValue;
    orv::ReleaseParameterArray(previous);
    return *this;
}

// Detaching first lets the implementation still read the parameters while it lets go.
CEffectEx::~CEffectEx() {
    CEffectEx::Detach();
    orv::ReleaseParameterArray(parameters);
    parameters = nullptr;
}

CEffectEx* CEffectEx::DeletingDestructor(unsigned deleteFlags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CEffectEx::~CEffectEx();
    if (deleteFlags & 1) ::operator delete(this);
    return this;
}

BOOL CEffectEx::Attach(cSurfaceObject* surface) {
    if (handle == 0 && surface) {
        attachedTo = surface->implementation;
        attachedTo->AttachEffect(this);
    }
    return handle != 0;
}

int CEffectEx::GetHandle() { return handle; }

// Clearing the attachment afterwards keeps a later Detach or the destructor from detaching twice.
void CEffectEx::Detach() {
    if (handle != 0 && attachedTo) attachedTo->DetachEffect(this);
    handle = 0;
    attachedTo = nullptr;
}

int CEffectEx::SetSurfaceParameter(cSurfaceObject* surface, int value1, int value2) {
    if (!surface) return ORV_REFUSE(kBlit, "SetSurfaceParameter: surface is null");
    return surface->implementation->SetEffectSurface(this, value1, value2);
}

uint32_t CEffectEx::GetRGBA() { return rgba; }
uint32_t CEffectEx::GetFlags() { return flags; }
int CEffectEx::GetParameterCount() { return parameterCount; }

uint32_t CEffectEx::SetRGBA(uint32_t value) {
    rgba = value;
    return value;
}

// The top four bits belong to the library (the texture flag).
uint32_t CEffectEx::SetFlags(uint32_t value) {
    uint32_t previous = flags;
    flags = (previous & 0xF0000000u) | (value & 0x0FFFFFFFu);
    return previous ^ flags;
}

int CEffectEx::SetShortValue(int value) {
    shortValue = static_cast<int16_t>(value);
    return value;
}

int CEffectEx::GetShortValue() { return shortValue; }
int CEffectEx::GetUserValue() { return userValue; }

CEffectEx* ORVANE_CDECL CreateEffect(void) {
    CEffectEx* made = new (std::nothrow) CEffectEx();
    if (made) made->extraValue = 0;
    return made;
}

void ORVANE_CDECL DeleteEffect(CEffectEx* effect) {
    if (effect) effect->DeletingDestructor(1);
}
