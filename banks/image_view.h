// Surfaces bound to stored images read them in the format they were stored in, which need not be
// the application's format any more.
#pragma once

#include "orvane/banks.h"
#include "orvane/window.h"

namespace orv {

// A copy of the application whose format code is `code`; everything else (the palette) is shared.
inline AppContext AppInFormat(const AppContext* app, int code) {
    AppContext view = *app;
    view.modeWord = static_cast<uint16_t>((app->modeWord & ~APP_MODE_FORMAT_MASK) | (code & APP_MODE_FORMAT_MASK));
    return view;
}

// The application as it was when the image was stored.
inline AppContext AppOfImage(const AppContext* app, const ImageItem* item) {
    return AppInFormat(app, item->formatCode);
}

}  // namespace orv
