// What the window scene finds touching: sprites that meet in a frame show another ink for that
// frame, and a ball falls onto a ledge of the collision planes and stands there.
//
// Everything here is a function of the frame number, as the rest of the scene is, so that a scene
// built afresh for any frame shows what the running one shows. The sprite queries read what was
// last committed, which in the running scene is the previous frame; so the sprites that may touch
// have twins in a hidden window of their own, placed and committed for each frame before they are
// asked.
#pragma once

#include <vector>

#include "orvane.h"

namespace demo {

struct FrameScene;

struct SceneCollisions {
    WindowContext* twins = nullptr;  // the hidden window of the twins
    std::vector<Sprite*> twin;       // per motion of the scene; null for those that never touch
    std::vector<uint32_t> inkNow;    // the ink each motion's sprite was last given
    uint32_t ledge = 0;              // the ledge's image
    RECT ledgeRect = {};             // where it is drawn
    Sprite* faller = nullptr;        // the ball that drops onto the ledge
    uint32_t fallerImage = 0;
    int fallerX = 0;
    int animated = 0;  // frames this scene animated
    long touches = 0;  // touching pairs seen, over all frames
    int landings = 0;  // times the ball landed
};

// Builds the ledge (drawn on the work surface and stamped into new collision planes, with the
// ground), the falling ball and the twin window. False (having said why) on failure.
bool BuildSceneCollisions(FrameScene* scene);
// Run after the sprites are placed for `frame`: fills scene->touches, gives the touching sprites
// their touch ink and the others their own, and places the falling ball.
void AnimateSceneCollisions(FrameScene* scene, int frame);
// Prints what a scene that ran more than one frame saw, and frees the twins.
void FreeSceneCollisions(FrameScene* scene);

}  // namespace demo
