// Text output of the base implementation: GDI text on the implementation's device context,
// directly with a transparent background, or composed through a temporary when an ink effect or
// blit flags are asked for.
#include <windows.h>

#include "blit/scoped_surfaces.h"
#include "files/wide_layer.h"
#include "orvane/surface.h"
#include "drawing/fill_clip.h"
#include "surface/gdi_surfaces.h"
#include "surface/library_state.h"
#include "drawing/surface_context_win32.h"
#include "drawing/text_path.h"

namespace {

// The two character widths of the platform's text functions.
struct Ansi {
    using Char = char;
    // DrawTextEx takes a writable buffer because DT_MODIFYSTRING lets it change the text. The cast
    // is sound only while callers passing that flag own a writable string.
    static int Draw(HDC dc, const char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* p) {
        return DrawTextExA(dc, const_cast<char*>(text), length, rect, format, p);
    }
    // The length must be a real count: -1 for a terminated string works with DrawTextEx but not
    // here.
    static BOOL Out(HDC dc, int x, int y, const RECT* clip, const char* text, int length) {
        return ExtTextOutA(dc, x, y, ETO_CLIPPED, clip, text, static_cast<UINT>(length), nullptr);
    }
    // Draws onto the temporary through the public method, with effect, param and flags all 0 so
    // that the nested call draws directly instead of composing again.
    static int DrawOn(cSurfaceImplementation* s, const char* text, int length, RECT* rect, UINT format,
                      OrvColour colour, HFONT font, int left, int right, int tab) {
        return s->DrawTextA(text, length, rect, format, colour, font, 0, 0, 0, 0, left, right, tab);
    }
    static int OutOn(cSurfaceImplementation* s, const char* text, int length, int x, int y, UINT align,
                     const RECT* clip, OrvColour colour, HFONT font) {
        return s->TextOutA(text, length, x, y, align, clip, colour, font, 0, 0, 0, 0);
    }
};

// DrawTextOn and TextOutOn reach both structs through T, so the member names and parameter orders
// here must stay the same as in Ansi.
struct Wide {
    using Char = OrvChar16;
    static int Draw(HDC dc, const OrvChar16* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* p) {
        return DrawTextExW(dc, const_cast<OrvChar16*>(text), length, rect, format, p);
    }
    static BOOL Out(HDC dc, int x, int y, const RECT* clip, const OrvChar16* text, int length) {
        return ExtTextOutW(dc, x, y, ETO_CLIPPED, clip, text, static_cast<UINT>(length), nullptr);
    }
    static int DrawOn(cSurfaceImplementation* s, const OrvChar16* text, int length, RECT* rect, UINT format,
                      OrvColour colour, HFONT font, int left, int right, int tab) {
        return s->DrawTextW(text, length, rect, format, colour, font, 0, 0, 0, 0, left, right, tab);
    }
    static int OutOn(cSurfaceImplementation* s, const OrvChar16* text, int length, int x, int y, UINT align,
                     const RECT* clip, OrvColour colour, HFONT font) {
        return s->TextOutW(text, length, x, y, align, clip, colour, font, 0, 0, 0, 0);
    }
};

// The font selected into a context for a scope, when one is given.
class SelectedFont {
public:
    // With no font given, or when the selection fails, previous_ is null and the destructor leaves
    // the context alone.
    SelectedFont(HDC dc, HFONT font) : dc_(dc), previous_(font ? SelectObject(dc, font) : nullptr) {}
    ~SelectedFont() {
        if (previous_) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Transparent background and the text colour for a scope.
class TextColours {
public:
    // Each setter returns the former value, which is kept for the destructor. The members are
    // initialised in the order they are declared, so dc_ comes first.
    TextColours(HDC dc, OrvColour colour)
        : dc_(dc), mode_(SetBkMode(dc, TRANSPARENT)), colour_(SetTextColor(dc, colour)) {}
    ~TextColours() {
        SetTextColor(dc_, colour_);
        SetBkMode(dc_, mode_);
    }

private:
    HDC dc_;
    int mode_;
    COLORREF colour_;
};

// A copy of the font that never mixes glyph edges with the background, or null when the font
// already draws so or no copy can be made.
HFONT WithoutAntialiasing(HFONT font) {
    LOGFONTW description;
    if (!font) return nullptr;
    // The font's description and the copy through the wide-character layer, in the ANSI forms
    // until InitWideApi.
    if (orv::wide::UseWideApi()) {
        // GetObject reports the bytes it stored; any other count means that no complete
        // description was read, and the caller then keeps its own font.
        if (GetObjectW(font, sizeof description, &description) != sizeof description) return nullptr;
    } else {
        LOGFONTA narrow;
        if (GetObjectA(font, sizeof narrow, &narrow) != sizeof narrow) return nullptr;
        // Widening the ANSI description lets both branches share the quality check and the
        // creation below.
        LogFontAToW(&description, &narrow);
    }
    if (description.lfQuality == NONANTIALIASED_QUALITY) return nullptr;
    // Smoothed edges would be blends of text and background colour. They would differ from the
    // transparent colour and be blitted as a fringe around the glyphs.
    description.lfQuality = NONANTIALIASED_QUALITY;
    HFONT made = CreateFontIndirectU(&description);
    if (made && !orv::g_ntFamily) {
        // Older systems realise a font on its first selection into a display context.
        HDC screen = ::GetDC(nullptr);
        if (screen) {
            // The inner call selects the new font and returns the old one, which the outer call
            // puts back. The new font thus ends up unselected and can be deleted later.
            SelectObject(screen, SelectObject(screen, made));
            ::ReleaseDC(nullptr, screen);
        }
    }
    return made;
}

// The temporary of a composition: w x h of the surface's kind, filled with a background colour
// that is also its transparent colour.
cSurfaceImplementation* MakeBackground(cSurfaceImplementation* s, int64_t w, int64_t h, OrvColour background) {
    // The sizes arrive in 64 bits so that the difference of two far edges cannot overflow. An
    // empty or inverted rectangle is turned away here, before the casts, and the callers then
    // answer 0.
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return nullptr;
    cSurfaceImplementation* made = s->CreateSimilar(static_cast<int>(w), static_cast<int>(h));
    if (!made) return nullptr;
    made->FillRect(0, 0, static_cast<int>(w), static_cast<int>(h), background);
    made->SetTransparentColour(background);
    return made;
}

// Puts a composed temporary onto the surface at a point of the surface's context.
void Compose(cSurfaceImplementation* s, cSurfaceImplementation* made, LONG x, LONG y, const orv::TextPath& path,
             uint32_t flags) {
    // The point is in context coordinates while Blit wants pixels, so the surface origin is taken
    // off first. Pixels still in the background colour are skipped by the transparent mode, which
    // leaves just the text.
    int ox, oy;
    orv::UnpackOrigin(s->GetOrigin(), &ox, &oy);
    made->Blit(s, orv::ToPixel(x, ox), orv::ToPixel(y, oy), 0, 0, made->width, made->height, BLIT_TRANSPARENT, path.ink,
               path.param, flags);
}

template <class T>
int DrawTextOn(cSurfaceImplementation* s, const typename T::Char* text, int length, RECT* rect, UINT format,
               OrvColour colour, HFONT font, uint32_t effect, uint32_t param, uint32_t flags, int left, int right,
               int tab) {
    // DT_CALCRECT only measures, so the effect, param and flags are disregarded and the text
    // always goes to the real context.
    const orv::TextPath path = (format & DT_CALCRECT) ? orv::TextPath{orv::TextRoute::kDirect, 0, 0}
                                                      : orv::ChooseTextPath(effect, param, flags);
    if (path.route == orv::TextRoute::kRefused) return 0;
    if (path.route == orv::TextRoute::kInvisible) return 1;
    // Checked after the route, so an invisible text answers 1 even without a rectangle.
    if (!rect) return 0;
    if (path.route == orv::TextRoute::kDirect) {
        orv::SurfaceContext context(s);
        if (!context) return 0;
        // Declared after the context, so that the font, and the colours below, are put back before
        // the context is released.
        SelectedFont selected(context.dc(), font);
        DRAWTEXTPARAMS parameters = {sizeof(DRAWTEXTPARAMS), tab, left, right, 0};
        // Measuring paints nothing and returns before the colours are touched.
        if (format & DT_CALCRECT) return T::Draw(context.dc(), text, length, rect, format, &parameters);
        TextColours colours(context.dc(), colour);
        return T::Draw(context.dc(), text, length, rect, format, &parameters);
    }
    // Black text would vanish on its own inverse: it gets the near-black background 8.
    const OrvColour background = colour ? colour ^ 0xFFFFFFu : 8;
    // The temporary is as large as the rectangle: left 10, right 110, top 20 and bottom 50 give
    // 100 x 30. For text colour 0x0000FF its background is 0xFFFF00.
    orv::TemporarySurface made(
        MakeBackground(s, int64_t{rect->right} - rect->left, int64_t{rect->bottom} - rect->top, background));
    if (!made) return 0;
    HFONT sharp = WithoutAntialiasing(font);
    // The text is laid out from (0, 0) in the temporary, and Compose moves it to the rectangle's
    // corner. Measuring calls have already returned, so nothing needs copying back to the caller's
    // rectangle.
    RECT local = {0, 0, made->width, made->height};
    const int result =
        T::DrawOn(made.get(), text, length, &local, format, colour, sharp ? sharp : font, left, right, tab);
    // By now the nested call has selected its old font back, which GDI needs before this one can
    // be deleted.
    if (sharp) DeleteObject(sharp);
    // A result of 0 means that the drawing failed, and the surface is left untouched.
    if (result) Compose(s, made.get(), rect->left, rect->top, path, flags);
    return result;
}

template <class T>
int TextOutOn(cSurfaceImplementation* s, const typename T::Char* text, int length, int x, int y, UINT alignment,
              const RECT* clip, OrvColour colour, HFONT font, uint32_t effect, uint32_t param, uint32_t flags) {
    // A refused combination answers 0. An invisible one answers 1 without drawing, so callers do
    // not take it for a failure.
    const orv::TextPath path = orv::ChooseTextPath(effect, param, flags);
    if (path.route == orv::TextRoute::kRefused) return 0;
    if (path.route == orv::TextRoute::kInvisible) return 1;
    if (path.route == orv::TextRoute::kDirect) {
        orv::SurfaceContext context(s);
        if (!context) return 0;
        SelectedFont selected(context.dc(), font);
        TextColours colours(context.dc(), colour);
        // The alignment decides which point of the text x and y name. It is restored afterwards
        // because the context may be used again, except when GDI_ERROR shows that there is no
        // former value.
        const UINT previous = SetTextAlign(context.dc(), alignment);
        const BOOL result = T::Out(context.dc(), x, y, clip, text, length);
        if (previous != GDI_ERROR) SetTextAlign(context.dc(), previous);
        return result;
    }
    // Without a clip rectangle the composition covers the surface clip rectangle, in the
    // context's coordinates like the caller's rectangle would be.
    RECT area;
    // This area sets both the size of the temporary and the place it is blitted to, so it also
    // does the clipping.
    if (clip) {
        area = *clip;
    } else {
        int cx = 0, cy = 0, cw = 0, ch = 0, ox, oy;
        s->GetClipRect(&cx, &cy, &cw, &ch);
        // The clip rectangle is in pixels. Adding the device origin brings it into context
        // coordinates, which Compose converts back.
        orv::DeviceOrigin(s, &ox, &oy);
        const int64_t left = int64_t{cx} + ox, top = int64_t{cy} + oy;
        area = RECT{orv::ClampToInt(left), orv::ClampToInt(top), orv::ClampToInt(left + cw), orv::ClampToInt(top + ch)};
    }
    orv::TemporarySurface made(
        MakeBackground(s, int64_t{area.right} - area.left, int64_t{area.bottom} - area.top, colour ^ 0xFFFFFFu));
    if (!made) return 0;
    RECT local = {0, 0, made->width, made->height};
    // The text point is made relative to the area: x 60 with area.left 50 starts at column 10. A
    // point left of or above the area becomes negative, and the local rectangle cuts off what lies
    // outside the temporary.
    const int result = T::OutOn(made.get(), text, length, orv::ToPixel(x, area.left), orv::ToPixel(y, area.top),
                                alignment, &local, colour, font);
    if (result) Compose(s, made.get(), area.left, area.top, path, flags);
    return result;
}

}  // namespace

// The unnamed int is the argument that cSurfaceObject passes on as ignored; it has no influence on
// the output.
int cSurfaceImplementation::TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip,
                                     OrvColour colour, HFONT font, int, uint32_t effect, uint32_t param,
                                     uint32_t flags) {
    return TextOutOn<Wide>(this, text, length, x, y, alignment, clip, colour, font, effect, param, flags);
}

// Ansi::OutOn calls this method by name on the temporary, so a change to the parameter order must
// be made there too.
int cSurfaceImplementation::TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip,
                                     OrvColour colour, HFONT font, int, uint32_t effect, uint32_t param,
                                     uint32_t flags) {
    return TextOutOn<Ansi>(this, text, length, x, y, alignment, clip, colour, font, effect, param, flags);
}

// On the direct route the result is the text height that DrawTextEx reports, not a plain 1.
int cSurfaceImplementation::DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour,
                                      HFONT font, int, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin,
                                      int rightMargin, int tabLength) {
    return DrawTextOn<Wide>(this, text, length, rectangle, format, colour, font, effect, param, flags, leftMargin,
                            rightMargin, tabLength);
}

// The rectangle is written only when measuring; a composed drawing works on a local copy of its
// size.
int cSurfaceImplementation::DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour,
                                      HFONT font, int, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin,
                                      int rightMargin, int tabLength) {
    return DrawTextOn<Ansi>(this, text, length, rectangle, format, colour, font, effect, param, flags, leftMargin,
                            rightMargin, tabLength);
}
