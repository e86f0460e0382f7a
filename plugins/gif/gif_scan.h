// The block structure of a GIF file, walked before any frame is decoded. stb_image 2.27's own
// animation loader has memory-safety faults (the previous-frame pointer it keeps, its
// reallocation of the frame list), so the plug-in drives stb's one-frame decoder itself and
// learns the frame count, the screen size and what the frames need from this walk.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins::gif {

struct GifLayout {
    int width = 0;  // the logical screen
    int height = 0;
    // The screen and every frame: frames may reach past the screen (ImageMagick writes such
    // animations), and stb composes them on this larger canvas, of which the screen is the
    // top-left corner that readers see.
    int canvasWidth = 0;
    int canvasHeight = 0;
    int frames = 0;                // complete image blocks before the trailer or the first damage
    bool transparency = false;     // some frame has a transparent index
    bool partialFrames = false;    // some frame covers less than the screen
    bool restorePrevious = false;  // some frame is disposed of by restoring the previous screen
};

// 1 when the bytes start with a GIF signature.
bool LooksLikeGif(const uint8_t* data, size_t size);

// Walks the file: the logical screen inside the GIF bounds, every image block not empty, with
// a colour table and a sane code size, and complete. Frames after damage or a missing trailer
// are not counted; none at all, more than kMaxGifFrames, a canvas beyond the screen bounds, or
// more work than kMaxGifFramePixels (frames x canvas) is refused. Status.
int ScanGif(const uint8_t* data, size_t size, GifLayout* out);

}  // namespace orv::plugins::gif
