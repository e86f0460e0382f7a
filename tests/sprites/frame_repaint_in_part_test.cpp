// Repainting retained neighbours only where a frame changed must give what repainting them whole
// gives. The same random program runs twice on the same window contents: once as it comes, once
// with every frame forced onto the whole path (a flag word written before each erase pass does
// that), and every frame's pixels, dirty list, flags and saved areas must agree. The programs
// are crowded, so most changes reach many retained neighbours, and they mix in what makes frames
// take the whole path: frozen sprites, filled erasing, an owner-drawn sprite, pasted images, areas
// marked for repainting, sprites destroyed without erasing and changes between the passes; and
// what the window's calls draw, before a frame and between its passes.
#include <algorithm>
#include <array>
#include <string>

#include "sprites/redraw_fixture.h"
#ifndef _WIN32
#include "sprites/sprite_index.h"
#endif

namespace {

using redrawtest::Pixels;

constexpr OrvColour kClear = ORV_RGB(0xFF, 0x00, 0xFF);

// The owner-drawn sprite paints a fixed pattern over its rectangle, and stamps an image into it
// through the window, as a routine may: the draw pass is running then, and nothing it has
// painted may be erased for that.
WindowContext* paintedWindow = nullptr;
uint32_t stampedImage = 0;
uint32_t ORVANE_CDECL PaintStripes(Sprite* s, int message, uint32_t) {
    if (message != SPRITE_MSG_DRAW || !paintedWindow) return 0;
    cSurfaceImplementation* work = paintedWindow->workSurface->implementation;
    const RECT& r = s->displayed.rect;
    for (int y = r.top; y < r.bottom; y += 2) work->FillRect(r.left, y, r.right - r.left, 1, ORV_RGB(30, 200, 90));
    if (stampedImage) PasteImage(paintedWindow, stampedImage, r.left + 3, r.top + 2, 0);
    return 0;
}

// Rectangles as plain values, for comparing lists of them.
using Box = std::array<int64_t, 4>;
Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

struct FrameRecord {
    Pixels pixels;
    Pixels store;  // the window's background store: what later frames erase to
    std::vector<Box> dirty;
    std::vector<uint32_t> flags;
    std::vector<Box> saved;
};

class RepaintInPart : public redrawtest::RedrawWindow {
protected:
    void Remake(int depth, uint32_t seed) {
        if (made_) TearDown();
        MakeWindow(depth, kW, kH, 0, seed);
        paintedWindow = &window;
    }

    // Runs the program; `whole` forces every frame onto the whole path. Returns how many frames
    // repainted in part (host build only; -1 where that cannot be seen).
    int Run(int depth, uint32_t seed, bool whole, std::vector<FrameRecord>& out) {
        Remake(depth, seed);
        std::mt19937 rng(seed);
        const uint32_t images[] = {AddRandomImage(16, 16, 8, 8, kClear, 3, rng),
                                   AddRandomImage(24, 12, 0, 0, kClear, 5, rng),
                                   AddRandomImage(9, 20, 4, 19, kClear, 0, rng)};
        pasted_ = images[1];
        stampedImage = images[2];
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        std::vector<Sprite*> live;
        for (int i = 0; i < 45; ++i) {
            const uint32_t flags = pick(8) ? SPRITE_RETAINED : 0u;
            live.push_back(CreateSprite(&window, pick(kW), pick(kH), images[pick(3)], pick(2), 0, 0, flags, 0));
        }
        live.push_back(CreateOwnerDrawnSprite(&window, 40, 30, 60, 44, 1, 0, 0, SPRITE_RETAINED, 0, PaintStripes));
        auto any = [&]() -> Sprite* { return live[static_cast<size_t>(pick(static_cast<int>(live.size())))]; };
        Sprite* undo = nullptr;
        int undoAt = 0;
        SavedArea kept = {};
        std::vector<Sprite*> hiddenByFlags;
        for (int frame = 0; frame < kFrames; ++frame) {
            // Mostly small moves of a few sprites; now and then something unusual.
            const int moves = 1 + pick(4);
            for (int i = 0; i < moves; ++i) {
                Sprite* s = any();
                if (s->flags & SPRITE_OWNER_DRAWN) continue;
                MoveSprite(&window, s, s->newState.x + pick(9) - 4, s->newState.y + pick(9) - 4, s->newImage);
            }
            // Unusual steps are undone a few frames later, so that most frames can repaint in part.
            if (undoAt == frame && undo) {
                if (undo->flags & SPRITE_FROZEN) SetSpriteState(&window, undo, SPRITE_STATE_THAW);
                if (undo->flags & SPRITE_ERASE_FILL) SetSpriteFlags(&window, undo, undo->flags & ~SPRITE_ERASE_FILL);
                undo = nullptr;
            }
            Sprite* s = any();
            const bool owner = (s->flags & SPRITE_OWNER_DRAWN) != 0;
            const int what = pick(60);
            switch (what) {
                case 0:
                    if (undo) break;
                    SetSpriteState(&window, s, SPRITE_STATE_FREEZE);
                    undo = s, undoAt = frame + 1 + pick(6);
                    break;
                case 1:
                    if (undo) break;
                    SetSpriteFlags(&window, s, s->flags | SPRITE_ERASE_FILL);
                    undo = s, undoAt = frame + 1 + pick(6);
                    break;
                case 2:
                    if (!owner) MoveSprite(&window, s, s->newState.x, s->newState.y, images[pick(3)]);
                    break;
                case 3:
                    if (!owner) ScaleSprite(&window, s, 1.5f, 0.75f, 0);
                    break;
                case 4:
                    if (!owner) RotateSprite(&window, s, 90.0f * float(pick(4)), 0);
                    break;
                case 5:
                    SetSpriteInk(&window, s, SPRITE_INK_TRANSPARENT | (pick(2) ? uint32_t{INK_SEMITRANSPARENT} : 0u),
                                 64);
                    break;
                case 6:
                    SetSpriteLayer(&window, s, pick(2));
                    break;
                case 7:
                    ShowSprite(&window, s, (s->flags & (SPRITE_HIDDEN | SPRITE_HIDE_PENDING)) ? 1 : 0);
                    break;
                case 8:
                    PasteImage(&window, images[pick(3)], pick(kW), pick(kH), 0);
                    break;
                case 9: {
                    RECT area = {pick(kW), pick(kH), pick(kW), pick(kH)};
                    SetSpriteState(&window, reinterpret_cast<Sprite*>(&area), SPRITE_STATE_AREA);
                    break;
                }
                case 10:
                case 11:
                    if (owner || s == undo || live.size() <= 20) break;
                    if (pick(2)) {
                        DestroySprite(&window, s);
                    } else {
                        DeleteSprite(&window, s);
                    }
                    live.erase(std::find(live.begin(), live.end(), s));
                    hiddenByFlags.erase(std::remove(hiddenByFlags.begin(), hiddenByFlags.end(), s), hiddenByFlags.end());
                    break;
                case 12:
                case 15:
                case 16:
                case 17:
                    // Everything repainted whole: the work surface is known again.
                    SetSpriteState(&window, nullptr, SPRITE_STATE_CHANGED);
                    break;
                case 18:
                    // A saved area put back later, as a program restores what it saved.
                    if (kept.surface) {
                        RestoreArea(&window, &kept);
                    } else {
                        SaveArea(&window, &kept, pick(kW), pick(kH), pick(kW), pick(kH));
                    }
                    break;
                case 19:
                    MoveWorkRect(&window, pick(kW), pick(kH), pick(kW), pick(kH), 1 + pick(40), 1 + pick(40));
                    break;
                case 20: {
                    // Drawn by the program itself, then marked for presentation.
                    const int x = pick(kW), y = pick(kH);
                    Work()->FillRect(x, y, 12, 9, ORV_RGB(250, 250, 10));
                    AddDirtyRectCoords(&window, x, y, x + 12, y + 9);
                    break;
                }
                case 21: {
                    // A caller rewriting flag words: here hiding a shown sprite without erasing it.
                    Sprite* t = any();
                    if (t == undo || (t->flags & SPRITE_OWNER_DRAWN)) break;
                    SetSpriteFlags(&window, t, t->flags | SPRITE_HIDDEN);
                    hiddenByFlags.push_back(t);
                    break;
                }
                case 22:
                    if (!hiddenByFlags.empty()) {
                        ShowSprite(&window, hiddenByFlags.back(), 1);
                        hiddenByFlags.pop_back();
                    }
                    break;
                case 23:
                    FillAcross(pick(kW), pick(kH));
                    break;
                case 13:
                case 14:
                    if (live.size() < 60)
                        live.push_back(
                            CreateSprite(&window, pick(kW), pick(kH), images[pick(3)], 0, 0, 0, SPRITE_RETAINED, 0));
                    break;
                default:
                    break;
            }
            if (whole) SetSpriteFlags(&window, live[0], live[0]->flags);
            EraseSprites(&window);
            CommitSprites(&window);
            if (pick(12) == 0) {
                // Between the passes: a sprite moves, or goes, or the program draws through the
                // window's calls.
                Sprite* t = any();
                const int between = pick(5);
                if (between == 4) {
                    FillAcross(pick(kW), pick(kH));
                } else if (between == 2) {
                    PasteImage(&window, images[pick(3)], pick(kW), pick(kH), pick(2) ? PASTE_OPAQUE : 0u);
                } else if (between == 3) {
                    if (kept.surface) RestoreArea(&window, &kept);
                } else if (between && !(t->flags & SPRITE_OWNER_DRAWN) && t != undo && live.size() > 20) {
                    DestroySprite(&window, t);
                    live.erase(std::find(live.begin(), live.end(), t));
                    hiddenByFlags.erase(std::remove(hiddenByFlags.begin(), hiddenByFlags.end(), t), hiddenByFlags.end());
                } else if (!(t->flags & SPRITE_OWNER_DRAWN)) {
                    MoveSprite(&window, t, t->newState.x + 3, t->newState.y, t->newImage);
                }
            }
            DrawSprites(&window);
            FrameRecord record;
            record.pixels = redrawtest::Snapshot(Work());
            if (window.background) record.store = redrawtest::Snapshot(window.background->implementation);
            for (int i = 0; i < Dirty()->count; ++i) record.dirty.push_back(BoxOf(Dirty()->rects[i]));
            for (Sprite* t = FirstSpriteOfLayer(&window, -1, 0); t; t = t->next) {
                record.flags.push_back(t->flags);
                record.saved.push_back(BoxOf(t->savedArea));
            }
            out.push_back(std::move(record));
            ClearDirtyRects(&window);
        }
        ReleaseObject(&kept.surface);
#ifdef _WIN32
        return -1;
#else
        return static_cast<int>(
            orv::sprites::IndexOf(static_cast<orv::sprites::SpritePoolHead*>(window.spritePool))->framesInPart);
#endif
    }

    // A window-level fill in the DLL build (the window calls are built for the platform only), a
    // pasted image on the host: either tells the passes where it draws.
    void FillAcross(int x, int y) {
#ifdef _WIN32
        FillWindowRect(&window, x, y, x + 17, y + 6, ORV_RGB(20, 40, 250));
#else
        PasteImage(&window, pasted_, x, y, PASTE_OPAQUE);
#endif
    }
    uint32_t pasted_ = 0;

    static constexpr int kW = 160, kH = 120, kFrames = 600;
};

TEST_F(RepaintInPart, EqualsRepaintingWhole) {
    for (int depth : {8, 16, 32}) {
        const uint32_t seed = 500u + static_cast<uint32_t>(depth);
        std::vector<FrameRecord> inPart, whole;
        const int framesInPart = Run(depth, seed, false, inPart);
        const int framesForcedInPart = Run(depth, seed, true, whole);
        if (framesInPart >= 0) {
            EXPECT_GT(framesInPart, kFrames / 4) << "depth " << depth << ": the programs should mostly repaint in part";
            EXPECT_EQ(framesForcedInPart, 0) << "depth " << depth;
        }
        ASSERT_EQ(inPart.size(), whole.size());
        for (size_t f = 0; f < inPart.size(); ++f) {
            const FrameRecord& a = inPart[f];
            const FrameRecord& b = whole[f];
            ASSERT_EQ(a.flags, b.flags) << "depth " << depth << ", frame " << f;
            ASSERT_EQ(a.saved, b.saved) << "depth " << depth << ", frame " << f;
            ASSERT_EQ(a.dirty, b.dirty) << "depth " << depth << ", frame " << f;
            ASSERT_EQ(a.store.v, b.store.v) << "depth " << depth << ", frame " << f << ": the background stores differ";
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(a.pixels.At(x, y), b.pixels.At(x, y))
                        << "depth " << depth << ", frame " << f << ": pixel " << x << "," << y;
        }
    }
}

}  // namespace
