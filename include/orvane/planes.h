// Collision planes: two 1-bit planes a window can keep to describe its background, an obstacle
// plane (solid scenery) and a platform plane (surfaces that can be stood on). Stamp the masks of
// background images into them, clear or fill rectangles, ask whether a point, a rectangle or a
// sprite touches set bits, and shift them when the view scrolls.
//
// The planes cover the columns planeLeft .. planeRight and rows planeTop .. planeBottom of the
// WindowContext (inclusive), in window coordinates plus the plane origin: a window point (x, y)
// is plane pixel (x + planeOriginX - planeLeft, y + planeOriginY - planeTop). Their bits are laid
// out as a CollisionMask's, planeStride bytes a row from the top row, so every mask test applies
// to them. When only the obstacle plane is made, the platform plane is the obstacle plane: tests
// of either read it, and a write that selects both uses the obstacle value.
//
// Every call takes the window first. Apart from the creation calls, each does nothing and returns
// 0 when the window is null or has no plane buffer. Planes belong to the window's thread.
#pragma once

#include "orvane/masks.h"
#include "orvane/sprites.h"
#include "orvane/window.h"

// Which planes to make or write (the `planes` argument), and what a write leaves in each (the
// `values` argument: a set bit sets the plane's pixels, a clear bit clears them).
#define PLANES_OBSTACLE 0x1
#define PLANES_PLATFORM 0x2
#define PLANES_BOTH 0x3

// Which plane a test reads (the `plane` argument): PLANE_PLATFORM, or any other value for the
// obstacle plane.
#define PLANE_OBSTACLE 0
#define PLANE_PLATFORM 1

ORVANE_EXTERN_C_BEGIN
// Making and freeing the planes.

// Makes planes over the window's work area (workWidth x workHeight) widened by marginX
// columns on each side and marginY rows above and below: columns
// -((marginX + 15) & ~15) .. ((workWidth + marginX + 31) & ~15) - 1, rows -marginY ..
// workHeight + marginY - 1. `planes`: PLANES_OBSTACLE, PLANES_PLATFORM or both; 0 makes no
// buffer (the bounds and clip are still set) and succeeds. Old planes are freed first; the new
// ones are clear, the clip is the whole planes and both origins are 0. Returns 1, or 0 (with
// no planes left) for a null window, when the bounds are empty or wider than 524272 columns,
// or when memory runs out.
ORVANE_API int ORVANE_CDECL CreatePlanes(WindowContext* window, int marginX, int marginY, int planes);
// Makes planes over columns left .. max(right, workWidth) - 1 and rows top .. max(bottom,
// workHeight) - 1 (right and bottom exclusive), with left rounded to a multiple of 16 (up when
// positive, so that columns left of it are not covered; down when negative) and the end
// rounded up to a multiple of 16. Otherwise as CreatePlanes.
ORVANE_API int ORVANE_CDECL CreatePlanesRect(WindowContext* window, int left, int top, int right, int bottom,
                                             int planes);
// Frees the planes; both plane offsets become -1.
ORVANE_API void ORVANE_CDECL FreePlanes(WindowContext* window);

// Writing.

// Fills the whole obstacle plane with ones when `values` has PLANES_OBSTACLE, else with
// zeros; then the platform plane by PLANES_PLATFORM. Returns 1.
ORVANE_API int ORVANE_CDECL ClearPlanes(WindowContext* window, int values);
// Fills the window rectangle left .. right x top .. bottom (inclusive, window coordinates)
// inside the clip, in both planes, as ClearPlanes does. Returns 1, or 0 when nothing of the
// rectangle lies inside the clip.
ORVANE_API int ORVANE_CDECL FillPlaneRect(WindowContext* window, int left, int top, int right, int bottom, int values);
// Stamps a mask with its top-left corner at window point (x, y) (subtract the hot spot
// yourself) into the planes `planes` selects: inside the clip, each set mask pixel sets the
// plane pixel where that plane's bit of `values` is set and clears it where it is clear;
// clear mask pixels change nothing. Returns 1, or 0 when no written plane exists, the mask is
// null or empty, or it lies wholly outside the clip.
ORVANE_API int ORVANE_CDECL StampMaskIntoPlanes(WindowContext* window, const CollisionMask* mask, int x, int y,
                                                int planes, int values);
// Copies the top edge of a mask, placed as StampMaskIntoPlanes places it, into the platform
// plane: in each mask column, from its first set pixel down, at most six rows, each plane
// pixel becoming the mask pixel (set or clear). Only columns inside the clip take part (when
// the clip ends at plane column 120 or before, it counts as 16 columns wider, up to the end of
// the planes); rows above the clip count toward the six without being written, rows below it
// are not written. Returns 1, or 0 without a platform plane or a usable mask.
ORVANE_API int ORVANE_CDECL StampMaskEdgeIntoPlatformPlane(WindowContext* window, const CollisionMask* mask, int x,
                                                           int y);
// StampMaskIntoPlanes with the full mask of image `image` of the window's application, into
// both planes. Returns 0 as well when there is no such image or its mask cannot be made.
ORVANE_API int ORVANE_CDECL StampImageIntoPlanes(WindowContext* window, int image, int x, int y, int values);
// StampMaskEdgeIntoPlatformPlane with the full mask of image `image`.
ORVANE_API int ORVANE_CDECL StampImageEdgeIntoPlatformPlane(WindowContext* window, int image, int x, int y);

// Tests. `plane` is PLANE_PLATFORM or PLANE_OBSTACLE; a missing plane gives 0.

// The pixel at window point (x, y): 1 when set. 0 when the point lies outside the clip.
ORVANE_API int ORVANE_CDECL TestPlanePoint(WindowContext* window, int x, int y, int plane);
// 1 when a set pixel lies in the window rectangle [x, x + width) x [y, y + height); the clip
// does not apply.
ORVANE_API int ORVANE_CDECL TestPlaneRect(WindowContext* window, int x, int y, int width, int height, int plane);
// 1 when `sprite`, shown with image `image` (0: the image it displays) with its hot spot at
// window point (x, y), turned by `angle` degrees counter-clockwise and scaled by xScale and
// yScale (1.0 = unscaled), would touch a set pixel. With a foot height f > 0 only the lowest f
// rows (screen rows, or the mask rows that cover them) take part. The sprite's mask is used
// (an owner-drawn sprite's comes from its routine, SPRITE_MSG_MASK); with collision mode 0,
// SPRITE_COLLIDE_BOX or no mask its rectangle is tested instead, unscaled and upright: the
// displayed rectangle moved to (x, y) when the image is the displayed one, else the image's
// size placed by its hot spot (by its top-left corner for a SPRITE_TOP_LEFT sprite, which also
// places its mask so). The test reads the sprite's displayed state and the image's mask, so it
// answers for what is on screen. With a mask, zero scales give 0.
ORVANE_API int ORVANE_CDECL TestSpriteAgainstPlane(WindowContext* window, Sprite* sprite, uint32_t image, int x, int y,
                                                   float angle, float xScale, float yScale, int footHeight, int plane);

// Moving and clipping.

// Moves the planes' contents by dx columns and dy rows (positive: right and down). Whole
// bytes move; the remaining 0 to 7 columns go into planeOriginX. The areas that come into
// view keep their old contents: *horizontalStrip and *verticalStrip (inclusive rectangles in
// the planes' bounds, either pointer may be null) receive where to stamp them again. A shift
// of the whole planes or more moves nothing, and the strips then cover everything. Returns 1
// when the planes moved, 0 when the shift stays inside the origin. With both strip pointers
// null, only sets the origins to (dx, dy) and returns 0.
ORVANE_API int ORVANE_CDECL ScrollPlanes(WindowContext* window, int dx, int dy, RECT* horizontalStrip,
                                         RECT* verticalStrip);
// Sets the clip (left, top, right, bottom, inclusive, in the planes' bounds) to the part of
// `clip` that lies inside the planes, or back to the whole planes for null. Returns 1.
ORVANE_API int ORVANE_CDECL SetPlaneClip(WindowContext* window, const RECT* clip);
// Sets the plane origin: originX is added to window x coordinates, originY to y. Returns 1.
ORVANE_API int ORVANE_CDECL SetPlaneOrigin(WindowContext* window, int originX, int originY);
ORVANE_EXTERN_C_END
