// The two library-wide values of the wide-character layer. Set once at start by the application.
#include "files/wide_layer.h"

namespace {
bool wideApi = false;
int conversionCodePage = 0;
}  // namespace

namespace orv::wide {

bool UseWideApi() { return wideApi; }
void SetUseWideApi(bool on) { wideApi = on; }
int ResolveCodePage(int codePage) { return codePage == ORV_CONVERSION_CODE_PAGE ? conversionCodePage : codePage; }

}  // namespace orv::wide

extern "C" int ORVANE_CDECL SetAnsiCodePage(int codePage) {
    int previous = conversionCodePage;
    conversionCodePage = codePage;
    return previous;
}

extern "C" int ORVANE_CDECL GetAnsiCodePage(void) { return conversionCodePage; }
