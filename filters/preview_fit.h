// Where the dialogs' preview puts an image in its area: centred, scaled down to fit with its
// aspect ratio kept, never enlarged.
#pragma once

namespace orv::filters {

struct PreviewPlace {
    int x, y, width, height;  // inside the area; all 0 when nothing can be shown
};

// The limiting side is the one whose image-to-area ratio, in 16.16 fixed point, is larger.
PreviewPlace FitPreview(int imageWidth, int imageHeight, int areaWidth, int areaHeight);

}  // namespace orv::filters
