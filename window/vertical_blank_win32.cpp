// The vertical-blank object of an application: a DirectDraw interface on the default device,
// used only to wait for the blank, so it asks for no exclusive access and no window.
#include <windows.h>
#include <ddraw.h>

#include "window/vertical_blank.h"

namespace orv {

bool MakeVerticalBlankObject(AppContext* app) {
    if (!app) return false;
    if (app->directDraw) return true;
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr)) || !first) return false;
    IDirectDraw4* fourth = nullptr;
    if (SUCCEEDED(first->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
        if (FAILED(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&fourth)))) fourth = nullptr;
    }
    first->Release();
    app->directDraw = fourth;
    return fourth != nullptr;
}

}  // namespace orv
