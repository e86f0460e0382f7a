// The ink effects 1-12 of one pixel format, as five tables indexed by ink number: setup (once per
// call), pixel operation (transparent copies with an alpha plane, and from compressed sources),
// row operation (opaque copies), transparent-row operation (transparent copies without an
// alpha plane) and constant-run operation (the skipped runs of compressed sources in opaque
// copies). Slots 0, 7 and 13 hold the refusing routines: ink 0 is the plain copy, ink 13 is
// decoded into 0 or 1 before the kernels, and ink 7 has no effect, so callers refuse it before
// they look a routine up.
#pragma once

#include "blit/kernels/colour_space.h"

namespace orv::kernels {

// What the setup works out once per call.
struct InkContext {
    uint32_t k;                   // inks 1, 6, 12: the coefficient, clamped to 0..128
    uint32_t inverse;             // 128 - k
    uint32_t colourChannels;      // ink 6: the colour as the destination shows it, as a channel word
    uint32_t protectedValue;      // ink 12: the protected colour as a destination pixel (8 bits: a channel word)
    uint32_t emptyValue;          // ink 6: the destination value that counts as empty
    uint32_t sourceValue;         // the source's transparent pixel: the source of constant runs
    const PALETTEENTRY* entries;  // 8 bits: the destination palette's entries
    PaletteObject* palette;       // 8 bits: the destination palette, whose cache maps colours back
};

// False when the ink has no effect at this format: the copy then draws nothing.
using InkSetupFn = bool (*)(InkContext* context, uint32_t param, OrvColour transparentColour, uint32_t transparentPixel,
                            PaletteObject* palette);
using InkPixelFn = uint32_t (*)(const InkContext* context, uint32_t source, uint32_t destination);
using InkRowFn = void (*)(const InkContext* context, const uint8_t* source, uint8_t* destination, int count);
using InkRunFn = void (*)(const InkContext* context, uint8_t* destination, int count);

struct InkEffectTable {
    InkSetupFn setup[INK_COUNT];
    InkPixelFn pixel[INK_COUNT];
    InkRowFn row[INK_COUNT];
    InkRowFn transparentRow[INK_COUNT];  // skips source pixels equal to the context's sourceValue
    InkRunFn run[INK_COUNT];
};

// The table of a format index 0-4 for a destination's processor flags; null for other indices.
// The processor variants differ only in speed: every table gives the same results.
const InkEffectTable* InkEffects(int formatIndex, uint32_t flags);

// Slots 0 (the plain copy, which never goes through an effect), 7 (an ink with no effect) and
// 13 (decoded into 0 or 1 before the kernels) of every ink table. The setup refuses, so a copy
// through such an ink draws nothing; the others leave the destination as it is.
bool RefuseInkSetup(InkContext* context, uint32_t param, OrvColour transparentColour, uint32_t transparentPixel,
                    PaletteObject* palette);
uint32_t RefuseInkPixel(const InkContext* context, uint32_t source, uint32_t destination);  // the destination
void RefuseInkRow(const InkContext* context, const uint8_t* source, uint8_t* destination, int count);
void RefuseInkRun(const InkContext* context, uint8_t* destination, int count);

// The operations. Each works on stored pixel values (the whole 32-bit word at 32 bits).

inline uint32_t ClampCoefficient(uint32_t k) { return k > 128 ? 128 : k; }

template <class F>
struct InkPixels {
    using K = KernelPixel<F>;
    using C = ColourSpace<F>;
    static uint32_t Of(const InkContext* c, uint32_t v) { return C::Of(c->entries, v); }
    static uint32_t Back(const InkContext* c, uint32_t w) { return C::Back(c->palette, w); }
    static uint32_t Blend(const InkContext* c, uint32_t s, uint32_t dChannels) {
        return Back(c, Blend128(Of(c, s), dChannels, c->k, c->inverse));
    }
};

struct InkBase {
    // Whether a run of source value 0 leaves every destination pixel as it is.
    static constexpr bool kZeroRunIsIdentity = false;
    // Whether the opaque 8-bit copy leaves the destination unchanged.
    static constexpr bool kOpaqueIndexedIsEmpty = false;
    template <class F>
    static void Setup(InkContext*, uint32_t) {}
};

struct InkSemiTransparent : InkBase {
    template <class F>
    static void Setup(InkContext* c, uint32_t param) {
        c->k = ClampCoefficient(param);
        c->inverse = 128 - c->k;
    }
    template <class F>
    static uint32_t Apply(const InkContext* c, uint32_t s, uint32_t d) {
        return InkPixels<F>::Blend(c, s, InkPixels<F>::Of(c, d));
    }
};

struct InkInvert : InkBase {
    template <class F>
    static uint32_t Apply(const InkContext*, uint32_t s, uint32_t) {
        return s ^ KernelPixel<F>::kInvertMask;
    }
};

struct InkXor : InkBase {
    static constexpr bool kZeroRunIsIdentity = true;
    template <class F>
    static uint32_t Apply(const InkContext*, uint32_t s, uint32_t d) {
        return s ^ d;
    }
};

struct InkAnd : InkBase {
    template <class F>
    static uint32_t Apply(const InkContext*, uint32_t s, uint32_t d) {
        return s & d;
    }
};

struct InkOr : InkBase {
    static constexpr bool kZeroRunIsIdentity = true;
    template <class F>
    static uint32_t Apply(const InkContext*, uint32_t s, uint32_t d) {
        return s | d;
    }
};

struct InkAndNot : InkBase {
    static constexpr bool kZeroRunIsIdentity = true;
    template <class F>
    static uint32_t Apply(const InkContext*, uint32_t s, uint32_t d) {
        return d & ~s;
    }
};

// Ink 6: an empty destination pixel is first replaced by the colour, then blended.
struct InkBlendFill : InkBase {
    static constexpr bool kOpaqueIndexedIsEmpty = true;
    template <class F>
    static void Setup(InkContext* c, uint32_t param) {
        c->k = ClampCoefficient(param >> 24);
        c->inverse = 128 - c->k;
        const OrvColour colour = param & 0xFFFFFFu;
        if constexpr (F::kIndexed) {
            c->colourChannels = ChannelsOfEntry(c->entries[IndexOfColour(c->palette, colour)]);
        } else {
            c->colourChannels = KernelPixel<F>::Widen(F::FromColour(colour));
        }
    }
    template <class F>
    static uint32_t Apply(const InkContext* c, uint32_t s, uint32_t d) {
        const bool empty = KernelPixel<F>::Value(d) == c->emptyValue;
        return InkPixels<F>::Blend(c, s, empty ? c->colourChannels : InkPixels<F>::Of(c, d));
    }
};

struct InkAdd : InkBase {
    static constexpr bool kZeroRunIsIdentity = true;
    template <class F>
    static uint32_t Apply(const InkContext* c, uint32_t s, uint32_t d) {
        if constexpr (KernelPixel<F>::kPacked) {
            return AddFields<F>(s, d);
        } else {
            return InkPixels<F>::Back(c, AddSaturate(InkPixels<F>::Of(c, s), InkPixels<F>::Of(c, d)));
        }
    }
};

struct InkMono : InkBase {
    template <class F>
    static uint32_t Apply(const InkContext* c, uint32_t s, uint32_t) {
        return InkPixels<F>::Back(c, Grey(InkPixels<F>::Of(c, s)));
    }
};

struct InkSubtract : InkBase {
    template <class F>
    static uint32_t Apply(const InkContext* c, uint32_t s, uint32_t d) {
        if constexpr (KernelPixel<F>::kPacked) {
            return SubtractFields<F>(s, d);
        } else {
            return InkPixels<F>::Back(c, SubtractClamp(InkPixels<F>::Of(c, s), InkPixels<F>::Of(c, d)));
        }
    }
};

// Ink 12: destination pixels of the protected colour stay; all others are blended.
struct InkBlendKeep : InkBase {
    static constexpr bool kOpaqueIndexedIsEmpty = true;
    template <class F>
    static void Setup(InkContext* c, uint32_t param) {
        c->k = ClampCoefficient(param >> 24);
        c->inverse = 128 - c->k;
        const OrvColour colour = param & 0xFFFFFFu;
        // At 8 bits the palette colour of a destination index is compared with the colour itself.
        if constexpr (F::kIndexed) {
            c->protectedValue = ChannelsOfColour(colour);
        } else {
            c->protectedValue = KernelPixel<F>::Value(F::FromColour(colour));
        }
    }
    template <class F>
    static uint32_t Apply(const InkContext* c, uint32_t s, uint32_t d) {
        const uint32_t dChannels = InkPixels<F>::Of(c, d);
        const uint32_t seen = F::kIndexed ? dChannels : KernelPixel<F>::Value(d);
        if (seen == c->protectedValue) return d;
        return InkPixels<F>::Blend(c, s, dChannels);
    }
};

// The four table shapes of one operation.

template <class F, class Op>
bool InkSetup(InkContext* c, uint32_t param, OrvColour, uint32_t transparentPixel, PaletteObject* palette) {
    *c = InkContext{};
    c->palette = palette;
    c->entries = EntriesOf(palette);
    c->sourceValue = KernelPixel<F>::Value(transparentPixel);
    c->emptyValue = F::kIndexed ? 0 : c->sourceValue;
    Op::template Setup<F>(c, param);
    return true;
}

template <class F, class Op>
uint32_t InkPixel(const InkContext* c, uint32_t s, uint32_t d) {
    return Op::template Apply<F>(c, s, d);
}

template <class F, class Op>
void InkRow(const InkContext* c, const uint8_t* s, uint8_t* d, int count) {
    using K = KernelPixel<F>;
    if constexpr (!(F::kIndexed && Op::kOpaqueIndexedIsEmpty)) {
        for (int i = 0; i < count; ++i, s += F::kBytes, d += F::kBytes) {
            K::StoreStored(d, Op::template Apply<F>(c, K::LoadStored(s), K::LoadStored(d)));
        }
    }
}

template <class F, class Op>
void InkTransparentRow(const InkContext* c, const uint8_t* s, uint8_t* d, int count) {
    using K = KernelPixel<F>;
    for (int i = 0; i < count; ++i, s += F::kBytes, d += F::kBytes) {
        const uint32_t v = K::LoadStored(s);
        if (K::Value(v) != c->sourceValue) K::StoreStored(d, Op::template Apply<F>(c, v, K::LoadStored(d)));
    }
}

template <class F, class Op>
void InkRun(const InkContext* c, uint8_t* d, int count) {
    using K = KernelPixel<F>;
    if constexpr (!(F::kIndexed && Op::kOpaqueIndexedIsEmpty)) {
        if (Op::kZeroRunIsIdentity && c->sourceValue == 0) return;
        for (int i = 0; i < count; ++i, d += F::kBytes) {
            K::StoreStored(d, Op::template Apply<F>(c, c->sourceValue, K::LoadStored(d)));
        }
    }
}

template <class F>
constexpr InkEffectTable MakeInkTable() {
    InkEffectTable t = {};
    for (int ink = 0; ink < INK_COUNT; ++ink) {
        t.setup[ink] = RefuseInkSetup;
        t.pixel[ink] = RefuseInkPixel;
        t.row[ink] = RefuseInkRow;
        t.transparentRow[ink] = RefuseInkRow;
        t.run[ink] = RefuseInkRun;
    }
    auto put = [&t]<class Op>(int ink, Op) {
        t.setup[ink] = InkSetup<F, Op>;
        t.pixel[ink] = InkPixel<F, Op>;
        t.row[ink] = InkRow<F, Op>;
        t.transparentRow[ink] = InkTransparentRow<F, Op>;
        t.run[ink] = InkRun<F, Op>;
    };
    put(INK_SEMITRANSPARENT, InkSemiTransparent{});
    put(INK_INVERT, InkInvert{});
    put(INK_XOR, InkXor{});
    put(INK_AND, InkAnd{});
    put(INK_OR, InkOr{});
    put(INK_BLENDFILL, InkBlendFill{});
    put(INK_ANDNOT, InkAndNot{});
    put(INK_ADD, InkAdd{});
    put(INK_MONO, InkMono{});
    put(INK_SUB, InkSubtract{});
    put(INK_BLENDKEEP, InkBlendKeep{});
    return t;
}

}  // namespace orv::kernels
