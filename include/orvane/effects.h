// Effect objects: a programmable effect for driver surfaces with its named parameters. The
// software blits only use the opacity (ink INK_SHADER with the object as the effect parameter).
#pragma once

#include "orvane/surface.h"

// Parameter types.
enum {
    EFFECT_PARAM_INT = 0,
    EFFECT_PARAM_FLOAT = 1,
    EFFECT_PARAM_COLOUR = 2,  // an integer holding a colour value
    EFFECT_PARAM_TEXTURE = 3,
};

// Set by Initialize when a parameter is a texture; SetFlags never changes bits 28-31.
#define EFFECT_FLAG_TEXTURE 0x10000000u

// One parameter record: the value is an integer or the bits of a 32-bit float, by type.
struct EffectParameter {
    int32_t type;
    uint32_t value;
};

#ifdef __cplusplus
// The layout is shared with callers (who construct the object in their own storage) and with
// drivers. Three getters return a field at the offset where other exported classes keep the
// field their own getter returns, so one body serves both names: GetFlags (offset 8, a filter's
// height), GetHandle (offset 16, a memory output stream's length) and GetUserValue (offset 36, a
// buffered input stream's range length). Never move those fields.
//
// Copies share the parameter array (it is reference-counted and freed once, by the last
// holder) but not the attachment: a copy starts unattached, so only the object that attached
// ever detaches. There is no C++ virtual destructor: slot 0 is the deleting destructor.
class CEffectEx {
public:
    CEffectEx();
    CEffectEx(const CEffectEx& other);
    CEffectEx& operator=(const CEffectEx& other);
    ~CEffectEx();

    virtual CEffectEx* DeletingDestructor(unsigned flags);
    virtual BOOL Initialize(int effectId, int userValue, uint32_t flags, int parameterCount, const char* names,
                            const uint8_t* types);
    virtual BOOL Attach(cSurfaceObject* surface);
    virtual int GetHandle();
    virtual void Detach();
    virtual int SetSurfaceParameter(cSurfaceObject* surface, int value1, int value2);
    virtual int GetParameterType(int index);
    virtual int FindParameter(const char* name);
    virtual uint32_t GetRGBA();
    virtual uint32_t GetFlags();
    virtual int GetParameterCount();
    virtual int GetParameterInt(int index);
    virtual float GetParameterFloat(int index);
    virtual uint32_t GetParameterTexture(int index);
    virtual uint32_t SetRGBA(uint32_t value);
    virtual uint32_t SetFlags(uint32_t value);
    virtual void SetParameterInt(int index, int value);
    virtual void SetParameterFloat(int index, float value);
    virtual void SetParameterTexture(int index, uint32_t value);
    virtual int SetShortValue(int value);
    virtual int GetShortValue();
    virtual int GetUserValue();

    uint32_t rgba;  // 0xFFFFFFFF after construction; the top byte is the opacity
    uint32_t flags;
    int32_t effectId;
    int32_t handle;  // given by the implementation it is attached to; 0 = not attached
    int16_t shortValue;
    int16_t parameterCount;
    const char* parameterNames;   // zero-terminated names one after the other; not owned
    EffectParameter* parameters;  // parameterCount records, shared by copies
    cSurfaceImplementation* attachedTo;
    int32_t userValue;
    int32_t extraValue;  // parameter index -2; the default constructor leaves it unset (CreateEffect: 0)
};
#endif  // __cplusplus

#define ORVANE_EFFECT_VIRTUAL_COUNT 22

#ifdef __cplusplus
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CEffectEx, rgba) == 4, "effect layout");
static_assert(offsetof(CEffectEx, flags) == 8, "effect layout: shared getter body");
static_assert(offsetof(CEffectEx, handle) == 16, "effect layout: shared getter body");
static_assert(offsetof(CEffectEx, shortValue) == 20, "effect layout");
static_assert(offsetof(CEffectEx, parameterCount) == 22, "effect layout");
static_assert(offsetof(CEffectEx, parameters) == 28, "effect layout");
static_assert(offsetof(CEffectEx, attachedTo) == 32, "effect layout");
static_assert(offsetof(CEffectEx, userValue) == 36, "effect layout: shared getter body");
static_assert(offsetof(CEffectEx, extraValue) == 40, "effect layout");
static_assert(sizeof(CEffectEx) == 44, "effect layout");
#pragma GCC diagnostic pop

#endif

ORVANE_EXTERN_C_BEGIN
    // A new effect on the heap, as the constructor leaves it; null when memory is short.
    ORVANE_API CEffectEx* ORVANE_CDECL CreateEffect(void);
    // Deletes an effect made by CreateEffect; null is ignored.
    ORVANE_API void ORVANE_CDECL DeleteEffect(CEffectEx * effect);
ORVANE_EXTERN_C_END

#if defined(_WIN32)
// The exported virtual table, from its first slot (deleting destructor).
ORVANE_EXTERN_C ORVANE_API void* const _vtbl_CEffectEx[ORVANE_EFFECT_VIRTUAL_COUNT];
#endif
