// The host build has no file streams: samples in files cannot be opened there.
#include "sound/sample_files.h"

namespace orv::sound {

CInputFile* OpenPlatformSampleFile(const SampleFileRequest&) { return nullptr; }

}  // namespace orv::sound
