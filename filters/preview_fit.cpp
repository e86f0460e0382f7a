// The preview's placement, in 64 bits: image sides come from files.
#include "filters/preview_fit.h"

#include <stdint.h>

namespace orv::filters {

PreviewPlace FitPreview(int imageWidth, int imageHeight, int areaWidth, int areaHeight) {
    PreviewPlace place = {0, 0, 0, 0};
    if (imageWidth <= 0 || imageHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return place;
    int64_t w = imageWidth, h = imageHeight;
    if (w > areaWidth || h > areaHeight) {
        const int64_t byHeight = (h << 16) / areaHeight, byWidth = (w << 16) / areaWidth;
        if (byHeight > byWidth) {
            w = w * areaHeight / h;
            h = areaHeight;
        } else {
            h = h * areaWidth / w;
            w = areaWidth;
        }
        // A sliver of an image still shows as one pixel.
        if (w < 1) w = 1;
        if (h < 1) h = 1;
    }
    place.width = static_cast<int>(w);
    place.height = static_cast<int>(h);
    place.x = (areaWidth - place.width) / 2;
    place.y = (areaHeight - place.height) / 2;
    return place;
}

}  // namespace orv::filters
