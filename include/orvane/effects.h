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
    // A copy that shares the other's parameter array and starts unattached.
    CEffectEx(const CEffectEx& other);
    // Detaches this effect, then takes the other's state and shares its parameters; returns this.
    CEffectEx& operator=(const CEffectEx& other);
    ~CEffectEx();

    // Slot 0: detaches, releases the parameters and, with flags bit 0, frees the object; returns it.
    virtual CEffectEx* DeletingDestructor(unsigned flags);
    // Sets the effect's ID, user value and flags and makes parameterCount parameter records of the
    // given types (EFFECT_PARAM_*; null: all integers) named by names (zero-terminated names one
    // after the other, not copied: they must outlive the effect). A texture parameter sets
    // EFFECT_FLAG_TEXTURE. 1, or 0 when memory is short.
    virtual BOOL Initialize(int effectId, int userValue, uint32_t flags, int parameterCount, const char* names,
                            const uint8_t* types);
    // Hands the effect to the surface's implementation, which gives it a handle (display drivers do;
    // the library's own surfaces do not). 1 when attached.
    virtual BOOL Attach(cSurfaceObject* surface);
    // The handle given by the implementation it is attached to; 0 when not attached.
    virtual int GetHandle();
    // Lets go of the implementation it is attached to; nothing when not attached.
    virtual void Detach();
    // Hands a surface to the attached implementation as a texture parameter; the implementation's
    // answer, 0 for a null surface.
    virtual int SetSurfaceParameter(cSurfaceObject* surface, int value1, int value2);
    // The EFFECT_PARAM_* type of parameter index; 0 outside 0 .. count - 1.
    virtual int GetParameterType(int index);
    // The index of the parameter named name (ASCII case ignored); -1 when none is.
    virtual int FindParameter(const char* name);
    // The colour and opacity word (opacity in the top byte); 0xFFFFFFFF after construction.
    virtual uint32_t GetRGBA();
    // The flag word.
    virtual uint32_t GetFlags();
    // The number of parameters.
    virtual int GetParameterCount();
    // The parameter as an integer (floats truncated); index -2 reads the extra value. 0 outside
    // the table or for a texture.
    virtual int GetParameterInt(int index);
    // The parameter as a float (integers converted); 0 outside the table or for a texture.
    virtual float GetParameterFloat(int index);
    // The value of a texture parameter; 0 otherwise.
    virtual uint32_t GetParameterTexture(int index);
    // Sets the colour and opacity word; returns value. The software blits use only its opacity.
    virtual uint32_t SetRGBA(uint32_t value);
    // Sets bits 0-27 of the flag word (28-31 are the library's); returns the bits that changed.
    virtual uint32_t SetFlags(uint32_t value);
    // Stores value in the parameter, converted to its type (index -2: the extra value); the attached
    // implementation is told.
    virtual void SetParameterInt(int index, int value);
    // As SetParameterInt with a float.
    virtual void SetParameterFloat(int index, float value);
    // Stores a texture value in a texture parameter; the attached implementation is told.
    virtual void SetParameterTexture(int index, uint32_t value);
    // Keeps the low 16 bits of value; returns value.
    virtual int SetShortValue(int value);
    // The 16-bit value, sign-extended.
    virtual int GetShortValue();
    // The user value given to Initialize.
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
