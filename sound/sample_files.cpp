// The opener samples use for their files.
#include "sound/sample_files.h"

namespace orv::sound {

namespace {
SampleFileOpener g_opener = nullptr;
}

CInputFile* OpenSampleFile(const SampleFileRequest& request) {
    return (g_opener ? g_opener : OpenPlatformSampleFile)(request);
}

void SetSampleFileOpener(SampleFileOpener opener) { g_opener = opener; }

}  // namespace orv::sound
