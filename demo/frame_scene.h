// The scene the demo's window shows: a backdrop and a caption drawn once on the work surface,
// and a few dozen sprites in three layers that the frame cycle moves, turns and scales.
#pragma once

#include <vector>

#include "demo/scene.h"
#include "demo/scene_collisions.h"
#include "orvane.h"

namespace demo {

// The ways a sprite moves.
enum Motion {
    kStill,   // a retained star: repainted only when a neighbour changes
    kDrift,   // a faint star creeping right, one step every other frame
    kBounce,  // a ball bouncing off the edges, some of them breathing in scale
    kOrbit,   // a star circling a point, turning and scaling, with an ink effect
    kFall,    // a ball dropping onto a ledge of the collision planes (scene_collisions.cpp)
};

// How one sprite moves; its place in a frame is a function of the frame number alone, so every
// run of the demo shows the same frames.
struct SpriteMotion {
    Sprite* sprite;
    uint32_t image;
    int kind;      // a Motion
    float x, y;    // starting place
    float dx, dy;  // pixels per frame
    float spin;    // degrees per frame
    float pulse;   // scale swing (0: unscaled)
    float phase;   // radians, so that neighbours do not move in step
    uint32_t ink;  // the effect (SPRITE_INK_TRANSPARENT is added) and its parameter
    uint32_t inkParameter;
};

// Two sprites found touching in a frame, for what reacts to it (the demo's sound effects).
struct SceneTouch {
    Sprite* first;
    Sprite* second;
    int x, y;  // a point of the contact on the work surface
};

struct FrameScene {
    WindowContext* window = nullptr;
    int width = 0, height = 0;  // the work area
    int statusTop = 0;          // the status line's strip, where no sprite goes
    std::vector<SpriteMotion> motions;
    Sprite* clock = nullptr;  // the owner-drawn sprite
    int frame = 0;            // what the clock shows
    int frames = 0;           // how many frames the demo runs
    HFONT captionFont = nullptr;
    HFONT statusFont = nullptr;
    std::vector<SceneTouch> touches;  // what AnimateFrameScene found touching this frame
    SceneCollisions* collisions = nullptr;
};

// Stores the images in the window's application bank, draws the backdrop and caption on the work
// surface (which must be attached and 32-bit) and creates the sprites. False when an image or a
// sprite could not be made.
bool BuildFrameScene(FrameScene* scene, WindowContext* window, SceneAssets* assets, int frames);
// Gives every sprite its place, angle and scale for `frame`, and rewrites the status line.
void AnimateFrameScene(FrameScene* scene, int frame);
// Destroys the sprites and fonts (the images go with the application).
void FreeFrameScene(FrameScene* scene);

}  // namespace demo
