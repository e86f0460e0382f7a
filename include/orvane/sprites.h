// Sprites: the records a window keeps in its sprite pool, the list that orders them from back to
// front, and the growable pointer array that holds each sprite's overlapping neighbours.
//
// Every change to a sprite is recorded, not drawn: the calls here write the sprite's new state,
// set change flags and keep, for each sprite, the list of sprites whose rectangles overlap it.
// The window's redraw passes later repaint exactly what changed.
#pragma once

#include <stddef.h>

#include "orvane/types.h"

#ifdef __cplusplus
struct WindowContext;
struct CollisionMask;
class cSurfaceImplementation;

// A count and storage for the count rounded up to a multiple of 16 values (null while empty).
// Zero-filled memory is an empty array; nothing needs constructing.
class ORVANE_API PointerArray {
public:
    // Makes the array empty without freeing anything: for memory that holds no array yet.
    void PointerArrayInit();
    // Frees the storage; the count becomes 0.
    void PointerArrayFree();
    // The count becomes n (n >= 0). 0 frees the storage. Growing zeroes the new slots; the
    // storage is reallocated when the rounded capacity changes. Returns 1, or 0 when n is
    // negative or the storage cannot be reallocated (the array is then unchanged).
    int PointerArraySetSize(int n);
    // The value at index, 0 when index is outside 0 .. count - 1.
    void* PointerArrayGet(int index);
    // Stores value at index when index lies in 0 .. count - 1; returns value.
    void* PointerArraySet(int index, void* value);
    // Stores value at index, first growing the array to index + 1 when index >= count.
    // Returns 1, or 0 for a negative index or when the array cannot grow.
    int PointerArraySetGrow(int index, void* value);
    // Appends value; returns its index, or -1 when the array cannot grow.
    int PointerArrayAdd(void* value);
    // The index of the first slot holding value, -1 when absent or the array is empty.
    int PointerArrayFind(void* value);
    // Stores 0 at index when index lies in 0 .. count - 1.
    void PointerArrayClearSlot(int index);
    // Opens n slots at index (0 <= index <= count, n > 0), moving the values from index on up by
    // n places, and stores value into each opened slot. Returns 1, or 0 when the arguments are
    // outside those ranges or the array cannot grow (nothing changes then).
    int PointerArrayInsert(int index, void* value, int n);
    // Removes n values from index on (0 <= index < count, n > 0; n is cut to count - index): the
    // later values move down, the freed slots at the end are zeroed and the count drops by n.
    // Other arguments do nothing.
    void PointerArrayRemove(int index, int n);

    int32_t count;
    void** storage;
};
#else
// C sees the array's fields; its members are C++ only.
typedef struct PointerArray {
    int32_t count;
    void** storage;
} PointerArray;
#endif

// The geometry of a sprite, kept twice: as displayed and as the modifying calls left it.
typedef struct SpriteGeometry {
    int32_t x;  // where the hot spot lies, in work-surface pixels
    int32_t y;
    int32_t hotSpotX;  // the image's hot spot; 0 with SPRITE_TOP_LEFT
    int32_t hotSpotY;
    int32_t width;  // the unscaled image size
    int32_t height;
    float xScale;  // 1.0 = unscaled
    float yScale;
    float angle;  // degrees, counter-clockwise, 0 <= angle < 360
    RECT rect;    // the screen rectangle; right and bottom exclusive
} SpriteGeometry;

// One sprite: a 192-byte slot of its window's sprite pool. The pointer is the sprite's identity;
// it stays valid until the sprite is destroyed.
typedef struct Sprite {
    int32_t blockSize;          // pool bookkeeping: size of this slot in bytes
    int32_t previousBlockSize;  // pool bookkeeping: size of the slot before it in memory
    int32_t listNumber;         // 2 for a live sprite
    struct Sprite* previous;    // the next sprite toward the back, null for the backmost
    struct Sprite* next;        // the next sprite toward the front, null for the frontmost
    uint32_t flags;             // SPRITE_* flags
    uint16_t layerKey;          // layer * 2 + 1, or layer * 2 for a back sprite (SPRITE_BACK)
    uint16_t reserved;
    int32_t order;                           // place within the layer key, smaller toward the back
    SpriteGeometry displayed;                // what is on screen; collision queries read this
    SpriteGeometry newState;                 // what the next redraw shows
    RECT savedArea;                          // background saved under the sprite; left and top -1 when none
    uint32_t image;                          // displayed image handle; the routine of an owner-drawn sprite
    uint32_t newImage;                       // image handle of the new state; 0 for owner-drawn sprites
    uint32_t ink;                            // effect word (bits 0-15) | SPRITE_INK_TRANSPARENT | SPRITE_INK_ANTIALIAS
    uint32_t inkParameter;                   // the effect parameter
    uint32_t eraseColour;                    // with SPRITE_ERASE_FILL: palette index, or colour on true colour
    cSurfaceImplementation* saveSurface;     // the sprite's own background copy, or null
    cSurfaceImplementation* transformCache;  // the image scaled and turned, or null
    uint32_t userData;
    PointerArray overlaps;  // the sprites whose rectangles overlap this one
} Sprite;

#ifdef __cplusplus
static_assert(sizeof(PointerArray) == 8 && offsetof(PointerArray, storage) == 4, "PointerArray layout");
static_assert(sizeof(SpriteGeometry) == 52 && offsetof(SpriteGeometry, xScale) == 24 &&
                  offsetof(SpriteGeometry, angle) == 32 && offsetof(SpriteGeometry, rect) == 36,
              "SpriteGeometry layout");
static_assert(offsetof(Sprite, listNumber) == 8 && offsetof(Sprite, previous) == 12 && offsetof(Sprite, next) == 16,
              "Sprite layout");
static_assert(offsetof(Sprite, flags) == 20 && offsetof(Sprite, layerKey) == 24 && offsetof(Sprite, order) == 28,
              "Sprite layout");
static_assert(offsetof(Sprite, displayed) == 32 && offsetof(Sprite, newState) == 84, "Sprite layout");
static_assert(offsetof(Sprite, displayed.xScale) == 56 && offsetof(Sprite, displayed.rect) == 68, "Sprite layout");
static_assert(offsetof(Sprite, savedArea) == 136 && offsetof(Sprite, image) == 152 && offsetof(Sprite, newImage) == 156,
              "Sprite layout");
static_assert(offsetof(Sprite, ink) == 160 && offsetof(Sprite, inkParameter) == 164 &&
                  offsetof(Sprite, eraseColour) == 168,
              "Sprite layout");
static_assert(offsetof(Sprite, saveSurface) == 172 && offsetof(Sprite, transformCache) == 176 &&
                  offsetof(Sprite, userData) == 180 && offsetof(Sprite, overlaps) == 184,
              "Sprite layout");
static_assert(sizeof(Sprite) == 192, "Sprite layout");
#endif

// One layer of a window (48 bytes; GetLayer, SetLayerEffect). Layer index = layer key / 2.
// Windows drawing through a display driver compose the sprites of a layer with an effect into a
// layer surface of their own and put that onto the work surface with the layer's effect.
struct LayerRecord {
    int32_t reserved0;
    uint32_t effect;     // ink effect word for the whole layer; above 0xFFFF the parameter is a CEffectEx*
    uint32_t parameter;  // the effect parameter, or the effect object
    uint32_t flags;      // LAYER_FLAG_DIRECT
    float factors[3];    // 1.0 each when the table is made; not read by the redraw passes
    int32_t reserved28;
    uint8_t reserved32[16];
};
#define LAYER_FLAG_DIRECT 0x1u  // the layer's sprites are drawn without the layer's effect

// An area saved by SaveArea (the caller owns the record and, through it, the saved pixels).
struct SavedArea {
    cSurfaceImplementation* surface;  // the saved pixels, or null; release with ReleaseObject
    RECT rect;                        // where they came from, right and bottom exclusive
};

// PasteImage flags.
#define PASTE_AT_HOT_SPOT 0x1u  // (x, y) is where the image's hot spot goes, not its top-left corner
#define PASTE_OPAQUE 0x2u       // PasteImage: draw every pixel, the transparent colour too

#ifdef __cplusplus
static_assert(sizeof(LayerRecord) == 48 && offsetof(LayerRecord, effect) == 4 && offsetof(LayerRecord, flags) == 12 &&
                  offsetof(LayerRecord, factors) == 16 && offsetof(LayerRecord, reserved28) == 28,
              "LayerRecord layout");
static_assert(sizeof(SavedArea) == 20 && offsetof(SavedArea, rect) == 4, "SavedArea layout");
#endif

// Sprite flags.
#define SPRITE_COLLIDABLE 0x1u            // collision queries consider it unless they ask for all sprites
#define SPRITE_TRANSFORM_STALE 0x2u       // the transform cache must be rebuilt
#define SPRITE_RETAINED 0x8u              // repainted only when changed (else on every redraw)
#define SPRITE_HIDE_PENDING 0x10u         // the next erase pass takes it off the screen
#define SPRITE_DELETE_PENDING 0x20u       // the next erase pass takes it off and frees it
#define SPRITE_CHANGED 0x40u              // needs repainting
#define SPRITE_HIDDEN 0x80u               // neither erased nor drawn
#define SPRITE_COLLIDE_BOX 0x100u         // collides by its rectangle, not its mask
#define SPRITE_NO_SAVE 0x200u             // no background is saved under it
#define SPRITE_ERASE_FILL 0x400u          // erased by filling its rectangle with the erase colour
#define SPRITE_FROZEN 0x800u              // neither erased nor drawn; its area is left alone
#define SPRITE_NEIGHBOUR_CHANGED 0x1000u  // an overlapping sprite changed: needs repainting
#define SPRITE_OWNER_DRAWN 0x2000u        // painted by the caller's routine
#define SPRITE_OWNER_ERASED 0x4000u       // the routine also saves and restores the background
#define SPRITE_PLATFORM 0x20000u          // platform queries use its platform mask
#define SPRITE_BACK 0x80000u              // sorts before the other sprites of its layer
#define SPRITE_SMOOTH_SCALE 0x100000u     // scaled with resampling
#define SPRITE_SMOOTH_ROTATE 0x200000u    // rotated smoothly
#define SPRITE_TOP_LEFT 0x400000u         // the position is the top-left corner, not the hot spot
#define SPRITE_SCRATCH 0x10000000u        // used while overlap lists are updated; never left set
#define SPRITE_DRIVER 0x20000000u         // drawn through a display driver: no overlap list, no saving

// The ink word beside the effect word of the blits (bits 0-15).
#define SPRITE_INK_EFFECT_MASK 0xFFFFu
#define SPRITE_INK_TRANSPARENT 0x10000000u  // transparent blit mode; the ink of a new sprite
#define SPRITE_INK_ANTIALIAS 0x20000000u    // edge smoothing: the drawing may spill one pixel

// Messages to the routine of an owner-drawn sprite.
#define SPRITE_MSG_DRAW 0     // paint into the window's work surface (parameter 0)
#define SPRITE_MSG_RESTORE 1  // restore the background under it (only with SPRITE_OWNER_ERASED)
#define SPRITE_MSG_SAVE 2     // save the background under it (only with SPRITE_OWNER_ERASED)
#define SPRITE_MSG_DESTROY 3  // the sprite is being destroyed; the routine is already cleared from it
#define SPRITE_MSG_MASK 4     // return a CollisionMask* or null (parameter bit 0: the platform mask)

// Operations of SetSpriteState.
#define SPRITE_STATE_RETAIN 0          // set SPRITE_RETAINED, then as SPRITE_STATE_CHANGED
#define SPRITE_STATE_CHANGED 1         // mark changed (one sprite: and its neighbours)
#define SPRITE_STATE_UNRETAIN 2        // clear SPRITE_RETAINED
#define SPRITE_STATE_THAW 4            // clear SPRITE_FROZEN
#define SPRITE_STATE_FREEZE 8          // set SPRITE_FROZEN
#define SPRITE_STATE_CHANGED_FRONT 17  // every sprite: mark changed unless hidden or a back sprite
#define SPRITE_STATE_AREA 32           // the sprite argument is a RECT*: repaint retained sprites on it

// Options of NextSprite and PreviousSprite.
#define SPRITE_WALK_BACK 0x1      // the wanted value of SPRITE_BACK
#define SPRITE_WALK_SAME_KEY 0x2  // only the immediate neighbour, and only in the same layer key

// The routine of an owner-drawn sprite: called with the sprite, a SPRITE_MSG_* message and its
// parameter; what it returns depends on the message.
typedef uint32_t(ORVANE_CDECL* SpriteRoutine)(Sprite* sprite, int message, uint32_t parameter);

// Every call takes the window first; the accessors ignore it. A null window or sprite makes a
// call do nothing and return null or 0, unless its comment says otherwise. Layers are 0 upward
// (larger in front); positions and rectangles are in work-surface pixels.
ORVANE_EXTERN_C_BEGIN
    // Creation and removal.

    // A sprite showing the image `image` (a handle of the image bank) with its hot spot at
    // (x, y), or its top-left corner there with SPRITE_TOP_LEFT. It goes into `layer` behind
    // every sprite of that layer with a larger `order` and in front of the others (creation
    // order among equal orders). `flags` are SPRITE_* flags; SPRITE_TRANSFORM_STALE,
    // SPRITE_DELETE_PENDING, SPRITE_NEIGHBOUR_CHANGED, SPRITE_OWNER_DRAWN, SPRITE_OWNER_ERASED and
    // SPRITE_SMOOTH_ROTATE are dropped, and SPRITE_CHANGED is added. With SPRITE_ERASE_FILL,
    // `eraseColour` is a colour value, kept as a palette index at 8 bits. A missing image shows
    // as a 1 x 1 sprite. The new sprite is drawn transparent, unscaled and upright. Returns the
    // sprite, or null when the pool is full.
    ORVANE_API Sprite* ORVANE_CDECL CreateSprite(WindowContext * window, int x, int y, uint32_t image, int layer,
                                                 int order, OrvColour eraseColour, uint32_t flags, uint32_t userData);
    // A sprite covering (left, top, right, bottom), painted by `routine` (SPRITE_OWNER_DRAWN is
    // always set; SPRITE_OWNER_ERASED may be asked for). Otherwise as CreateSprite.
    ORVANE_API Sprite* ORVANE_CDECL CreateOwnerDrawnSprite(WindowContext * window, int left, int top, int right,
                                                           int bottom, int layer, int order, OrvColour eraseColour,
                                                           uint32_t flags, uint32_t userData, SpriteRoutine routine);
    // Marks the sprite for removal: the next erase pass restores what was under it and frees it.
    // It stops colliding at once. Returns the sprite.
    ORVANE_API Sprite* ORVANE_CDECL DeleteSprite(WindowContext * window, Sprite * sprite);
    // Removes and frees the sprite at once, leaving the screen as it is; an owner-drawn sprite's
    // routine gets SPRITE_MSG_DESTROY. The pointer is invalid afterwards.
    ORVANE_API void ORVANE_CDECL DestroySprite(WindowContext * window, Sprite * sprite);
    // Destroys every sprite of the window as DestroySprite does. Returns null.
    ORVANE_API Sprite* ORVANE_CDECL DestroyAllSprites(WindowContext * window);

    // Changing a sprite. Each returns the sprite.

    // Moves the hot spot to (x, y) and shows `image`, taking its hot spot and size. Nothing
    // happens when neither changes. The image of an owner-drawn sprite is its routine and stays.
    ORVANE_API Sprite* ORVANE_CDECL MoveSprite(WindowContext * window, Sprite * sprite, int x, int y, uint32_t image);
    // MoveSprite with scales (1.0 = unscaled; negative values count as 0) and an angle in
    // degrees, counter-clockwise (any value, brought into 0 .. 360). `smoothScale` asks for
    // resampling when a scale is not 1, `smoothRotate` for smooth rotation when the angle is not 0.
    ORVANE_API Sprite* ORVANE_CDECL TransformSprite(WindowContext * window, Sprite * sprite, int x, int y,
                                                    uint32_t image, float xScale, float yScale, BOOL smoothScale,
                                                    float angle, BOOL smoothRotate);
    // The scale part of TransformSprite alone; nothing happens when nothing changes.
    ORVANE_API Sprite* ORVANE_CDECL ScaleSprite(WindowContext * window, Sprite * sprite, float xScale, float yScale,
                                                BOOL smooth);
    // The angle part of TransformSprite alone; nothing happens when nothing changes.
    ORVANE_API Sprite* ORVANE_CDECL RotateSprite(WindowContext * window, Sprite * sprite, float angle, BOOL smooth);
    // The area of an owner-drawn sprite: (left, top) becomes its position, the rest its size.
    ORVANE_API Sprite* ORVANE_CDECL SetSpriteRect(WindowContext * window, Sprite * sprite, int left, int top, int right,
                                                  int bottom);
    // The ink word (effect number and EFFECT_ALPHAPARAM in bits 0-15, SPRITE_INK_TRANSPARENT,
    // SPRITE_INK_ANTIALIAS) and the effect parameter.
    ORVANE_API Sprite* ORVANE_CDECL SetSpriteInk(WindowContext * window, Sprite * sprite, uint32_t ink,
                                                 uint32_t parameter);
    // Moves the sprite into `layer` (0 upward), in front of the sprites already there. Nothing
    // happens when it is there already.
    ORVANE_API Sprite* ORVANE_CDECL SetSpriteLayer(WindowContext * window, Sprite * sprite, int layer);
    // A SPRITE_STATE_* operation on one sprite, or on every sprite when `sprite` is null. For
    // SPRITE_STATE_AREA pass a RECT* (left, top, right, bottom in any order) as `sprite`. With a
    // null sprite an operation other than 0, 1, 4, 8 and 17 clears SPRITE_RETAINED everywhere.
    // Returns the sprite argument.
    ORVANE_API Sprite* ORVANE_CDECL SetSpriteState(WindowContext * window, Sprite * sprite, int operation);
    // `show` 0 hides the sprite (the next erase pass takes it off the screen when it was drawn),
    // any other value shows it again.
    ORVANE_API Sprite* ORVANE_CDECL ShowSprite(WindowContext * window, Sprite * sprite, BOOL show);

    // Order within a layer.

    // The sprite goes behind every other sprite of its layer key. Returns the sprite.
    ORVANE_API Sprite* ORVANE_CDECL MoveSpriteToBack(WindowContext * window, Sprite * sprite);
    // The sprite goes in front of every other sprite of its layer key. Returns the sprite.
    ORVANE_API Sprite* ORVANE_CDECL MoveSpriteToFront(WindowContext * window, Sprite * sprite);
    // Two sprites of one layer key exchange their places and orders; nothing happens for the
    // same sprite twice or sprites of different layer keys.
    ORVANE_API void ORVANE_CDECL SwapSprites(WindowContext * window, Sprite * a, Sprite * b);
    // Moves a sprite that lies in front of `other`, in the same layer key, to just behind it.
    // Anything else does nothing. Returns the sprite.
    ORVANE_API Sprite* ORVANE_CDECL MoveSpriteBehind(WindowContext * window, Sprite * sprite, Sprite * other);
    // Moves a sprite that lies behind `other`, in the same layer key, to just in front of it.
    // Anything else does nothing. Returns the sprite.
    ORVANE_API Sprite* ORVANE_CDECL MoveSpriteInFront(WindowContext * window, Sprite * sprite, Sprite * other);
    // 1 when a sorts before b: a smaller layer key, or the same key and a smaller order; else 0.
    ORVANE_API int ORVANE_CDECL IsSpriteBehind(WindowContext * window, Sprite * a, Sprite * b);
    // 1 when a sorts after b; else 0.
    ORVANE_API int ORVANE_CDECL IsSpriteInFront(WindowContext * window, Sprite * a, Sprite * b);

    // Walking the list from back to front.

    // The backmost sprite of `layer` among its back sprites (back non-zero) or its other ones;
    // layer -1 gives the backmost sprite of all. Null when there is none.
    ORVANE_API Sprite* ORVANE_CDECL FirstSpriteOfLayer(WindowContext * window, int layer, BOOL back);
    // The frontmost sprite in the same sense.
    ORVANE_API Sprite* ORVANE_CDECL LastSpriteOfLayer(WindowContext * window, int layer, BOOL back);
    // The next sprite toward the front whose SPRITE_BACK flag equals option bit 0, in any layer;
    // with SPRITE_WALK_SAME_KEY only the immediate neighbour when it also has the same layer key.
    // Null when there is none.
    ORVANE_API Sprite* ORVANE_CDECL NextSprite(WindowContext * window, Sprite * sprite, int options);
    // The same toward the back.
    ORVANE_API Sprite* ORVANE_CDECL PreviousSprite(WindowContext * window, Sprite * sprite, int options);

    // Accessors.

    // The sprite's user value, the caller's own word.
    ORVANE_API uint32_t ORVANE_CDECL GetSpriteUserData(WindowContext * window, Sprite * sprite);
    // The sprite's flag word (the SPRITE_ flags).
    ORVANE_API uint32_t ORVANE_CDECL GetSpriteFlags(WindowContext * window, Sprite * sprite);
    // Replaces the whole flag word (no other bookkeeping); returns the old word.
    ORVANE_API uint32_t ORVANE_CDECL SetSpriteFlags(WindowContext * window, Sprite * sprite, uint32_t flags);
    // `value` 0 or 1 for SPRITE_COLLIDABLE; returns its old value (0 or 1).
    ORVANE_API int ORVANE_CDECL SetSpriteCollidable(WindowContext * window, Sprite * sprite, int value);
    // The displayed angle in degrees; *smooth (may be null) gets 1 when rotated smoothly, else 0.
    ORVANE_API float ORVANE_CDECL GetSpriteAngle(WindowContext * window, Sprite * sprite, int* smooth);
    // The displayed scales into *xScale and *yScale, 1.0 and 1.0 for a null sprite; *smooth (may
    // be null) gets 1 when scaled with resampling, else 0.
    ORVANE_API void ORVANE_CDECL GetSpriteScale(WindowContext * window, Sprite * sprite, float* xScale, float* yScale,
                                                int* smooth);
    // The angle the next redraw shows (0 for a null sprite); *smooth as for GetSpriteAngle.
    ORVANE_API float ORVANE_CDECL GetSpriteNewAngle(WindowContext * window, Sprite * sprite, int* smooth);
    // The scales the next redraw shows; as GetSpriteScale otherwise.
    ORVANE_API void ORVANE_CDECL GetSpriteNewScale(WindowContext * window, Sprite * sprite, float* xScale,
                                                   float* yScale, int* smooth);
    // The sprite's layer (layer key / 2).
    ORVANE_API int ORVANE_CDECL GetSpriteLayer(WindowContext * window, Sprite * sprite);
    // Copies the displayed rectangle into *rect; returns rect, or null when nothing was copied.
    ORVANE_API RECT* ORVANE_CDECL GetSpriteRect(WindowContext * window, Sprite * sprite, RECT * rect);
    // Copies the rectangle the next redraw shows; as GetSpriteRect otherwise.
    ORVANE_API RECT* ORVANE_CDECL GetSpriteNewRect(WindowContext * window, Sprite * sprite, RECT * rect);
    // The frame cycle. Once per frame, in this order, then PresentWindow: EraseSprites takes the
    // sprites that changed (and the retained ones they overlap, and every sprite that is not
    // retained) off the work surface by putting back what was under them; CommitSprites makes the
    // new state of each changed sprite the displayed one; DrawSprites saves what lies under each
    // of those sprites and paints them from back to front. Every pass marks what it touched in
    // the dirty list. Nothing else on the work surface is touched, so what the caller draws there
    // between frames stays unless a sprite covers it.
    //
    // The background under the sprites is kept in the window's background surface (made at the
    // work surface's size on first need) or, with DISPLAY_FLAG_NO_BACKGROUND, in a surface of each
    // sprite's own. Scaled and turned sprites are drawn from an image made once per change; drawn
    // without smoothing they show exactly the pixels where their collision mask is solid.
    //
    // When the work surface belongs to a display driver, nothing is saved or restored: every
    // visible sprite is painted on every frame, layer by layer, with the layers' effects.
    // A null window or one without a work surface does nothing. No pass reports failure: a sprite
    // whose image is missing or whose surfaces cannot be made is left out of the frame.

    // Erases what changed, and frees the sprites whose deletion is pending (DeleteSprite); the
    // sprites whose hiding is pending (ShowSprite) become hidden.
    ORVANE_API void ORVANE_CDECL EraseSprites(WindowContext * window);
    // Makes the new state of every changed sprite its displayed state, and remakes the scaled and
    // turned image of every sprite whose scale, angle or image changed.
    ORVANE_API void ORVANE_CDECL CommitSprites(WindowContext * window);
    // Saves the background under, and paints, every changed sprite; the changes are then done.
    ORVANE_API void ORVANE_CDECL DrawSprites(WindowContext * window);

    // Layers.

    // Replaces the window's layer table by `count` layers without effect (none for 0). Returns 1,
    // or 0 for a negative count or when memory runs out (the window then has no layers).
    ORVANE_API int ORVANE_CDECL SetLayerCount(WindowContext * window, int count);
    // The layer at `index`, or null when index < 0 or >= the layer count.
    ORVANE_API LayerRecord* ORVANE_CDECL GetLayer(WindowContext * window, int index);
    // Gives a layer its effect word, parameter and flags (LAYER_FLAG_DIRECT); nothing when index
    // < 0 or >= the layer count. Layer effects apply only to windows drawn through a display driver.
    ORVANE_API void ORVANE_CDECL SetLayerEffect(WindowContext * window, int index, uint32_t effect,
                                                uint32_t parameter, uint32_t flags);

    // Drawing bank images and saving areas of the work surface.

    // PasteImageEx with the transparent ink (SPRITE_INK_TRANSPARENT), or the opaque one with
    // PASTE_OPAQUE, and no parameter.
    ORVANE_API void ORVANE_CDECL PasteImage(WindowContext * window, uint32_t image, int x, int y, uint32_t flags);
    // Draws the bank image `image` with its top-left corner at (x, y) (logical coordinates of the
    // work surface: its origin applies), or its hot spot there with
    // PASTE_AT_HOT_SPOT, with an ink word as sprites have (SetSpriteInk) and its parameter, and
    // marks the area in the dirty list. What it covers is not saved: sprites erased over it later
    // put back what was under them before. Nothing for a missing image.
    ORVANE_API void ORVANE_CDECL PasteImageEx(WindowContext * window, uint32_t image, int x, int y, uint32_t flags,
                                              uint32_t ink, uint32_t inkParameter);
    // Copies left, top to right, bottom (work-surface pixels, all four inclusive), within its clip
    // rectangle, into area->surface (reused when large enough, else made anew) and records where
    // it came from. Returns 0, or -1 when nothing was saved: the area lies outside the clip
    // rectangle (the saved surface is then released) or no surface could be made.
    ORVANE_API int ORVANE_CDECL SaveArea(WindowContext * window, SavedArea * area, int left, int top, int right,
                                         int bottom);
    // Puts an area saved by SaveArea back where it came from and marks it in the dirty list.
    // The saved surface is kept: release it with ReleaseObject.
    ORVANE_API void ORVANE_CDECL RestoreArea(WindowContext * window, SavedArea * area);
    // Deletes the surface implementation *object points to (null is ignored) and sets *object to null.
    ORVANE_API void ORVANE_CDECL ReleaseObject(cSurfaceImplementation * *object);
ORVANE_EXTERN_C_END

// Collisions.
//
// The queries read the displayed state, what is on screen after the last CommitSprites. A
// sprite collides where it shows a solid pixel of its collision mask, and nowhere outside its
// rectangle; it behaves as its whole box instead when the window's collision mode is 0, when it
// has SPRITE_COLLIDE_BOX, or when it has no mask (a turned box is tested turned). A sprite is
// compared only with sprites of its own layer key: the front sprites of a layer (key layer * 2 +
// 1), or its back sprites with COLLIDE_BACK_SPRITES. Candidates are collidable (SPRITE_COLLIDABLE;
// point and rectangle queries take every sprite with COLLIDE_ALL_SPRITES) and not being deleted.
// The queries must not run while the same window's sprites are changed or redrawn.

// One sprite found by FindCollidingSprites; a list of them ends with a null sprite.
struct CollisionHit {
    Sprite* sprite;
    uint32_t userData;  // the sprite's user data
};
#ifdef __cplusplus
static_assert(sizeof(CollisionHit) == 8 && offsetof(CollisionHit, userData) == 4, "CollisionHit layout");
#endif

// Options of the collision queries.
#define COLLIDE_SKIP_PLATFORMS 0x1u  // with COLLIDE_BACK_SPRITES: leave platform sprites out
#define COLLIDE_ALL_SPRITES 0x4u     // point and rectangle queries: also sprites that are not collidable
// Compare with the back sprites of the layer (SPRITE_BACK) instead of its front ones, and test
// platform sprites (SPRITE_PLATFORM) by their platform masks.
#define COLLIDE_BACK_SPRITES 0x8u
#define COLLIDE_FOOT 0x10u       // FindCollidingSprites: only the lowest 6 rows of the moving sprite collide
#define COLLIDE_FROM_LIST 0x20u  // FindCollidingSprites: the candidates are the entries of the list given

ORVANE_EXTERN_C_BEGIN
    // Sets the window's collision mode: 0 makes the queried point, rectangle or moving sprite,
    // and every candidate, behave as boxes; any other value (the default is 0 for a new window
    // record) lets sprites collide by their masks. Returns the previous mode (0 for a null window).
    ORVANE_API int ORVANE_CDECL SetCollisionMode(WindowContext * window, int mode);
    // The collision mask of the sprite showing `image` (a bank handle; 0 for its displayed image),
    // the platform mask (only the six topmost solid pixels of each column) with `flags` bit 0. An
    // owner-drawn sprite answers through its routine: SPRITE_MSG_MASK with `flags` as the
    // parameter. The mask belongs to the image bank (or the routine). Null when there is none, and
    // for a null window or a sprite that is not live.
    ORVANE_API CollisionMask* ORVANE_CDECL GetSpriteMask(WindowContext * window, Sprite * sprite, uint32_t image,
                                                         uint32_t flags);
    // As GetSpriteMask with the image the next redraw shows; `unused` is not read.
    ORVANE_API CollisionMask* ORVANE_CDECL GetSpriteNewMask(WindowContext * window, Sprite * sprite, uint32_t unused,
                                                            uint32_t flags);
    // The first sprite, from back to front, after `start` (null: from the backmost sprite) that
    // shows a solid pixel at the point (x, y) of the work surface; its rectangle holds the point
    // when left <= x < right and top <= y < bottom. `layer` -1 takes the sprites of every layer,
    // another value those of that layer only. `options`: COLLIDE_* flags. Passing the result as
    // `start` again continues toward the front; the last sprite found is the frontmost one there.
    // Null when there is none, and for a `start` that is not a live sprite of the window.
    ORVANE_API Sprite* ORVANE_CDECL FindSpriteAtPoint(WindowContext * window, Sprite * start, int layer, int x, int y,
                                                      uint32_t options);
    // The same for a sprite that shows a solid pixel inside the rectangle of `width` x `height`
    // pixels with its top-left corner at (left, top); touching edges do not count. An empty
    // rectangle finds nothing.
    ORVANE_API Sprite* ORVANE_CDECL FindSpriteInRect(WindowContext * window, Sprite * start, int layer, int left,
                                                     int top, int width, int height, uint32_t options);
    // The first sprite, from back to front, that `sprite` would hit if it showed the bank image
    // `image` with its hot spot at (x, y) (its top-left corner with SPRITE_TOP_LEFT), scaled by
    // xScale and yScale and turned by `angle` degrees counter-clockwise. An owner-drawn sprite
    // takes the mask its routine gives, or its displayed size as a box. A `footHeight` above 0
    // lets only the sprite's lowest footHeight rows collide. Candidates lie in the sprite's layer:
    // its front sprites, or its back sprites with COLLIDE_BACK_SPRITES; without that option a
    // sprite that is not collidable hits nothing. Null when nothing is hit, for a scale that is 0
    // or negative, a missing image, or a sprite that is not live in the window.
    ORVANE_API Sprite* ORVANE_CDECL FindCollidingSprite(WindowContext * window, Sprite * sprite, uint32_t image, int x,
                                                        int y, float angle, float xScale, float yScale, int footHeight,
                                                        uint32_t options);
    // Every sprite FindCollidingSprite would consider a hit, from back to front, written to
    // `list` (null: only counted) and ended with a null sprite; the caller makes room for all of
    // them and the end. COLLIDE_FOOT gives a foot height of 6. With COLLIDE_FROM_LIST the
    // candidates are the entries of `list` up to its null sprite (or up to one of a greater layer
    // key), and the hits overwrite the list from its start. Returns the number of hits, 0 when
    // nothing is hit or the arguments are unusable as for FindCollidingSprite.
    ORVANE_API int ORVANE_CDECL FindCollidingSprites(WindowContext * window, Sprite * sprite, CollisionHit * list,
                                                     uint32_t image, int x, int y, float angle, float xScale,
                                                     float yScale, uint32_t options);
ORVANE_EXTERN_C_END
