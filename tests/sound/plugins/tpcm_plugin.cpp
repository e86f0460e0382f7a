// A sound plug-in that decodes the tests' TPCM container; built with TPCM_REFUSE it claims the
// same streams but fails to open them, to be passed over.
#include <new>

#include "orvane/filter_impl.h"
#include "sound_test_util.h"

namespace {

class RefusingDecoder final : public CSoundFilter {
public:
    void* DeletingDestructor(unsigned int flags) override {
        this->~RefusingDecoder();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    void Release() override { delete this; }
    int Open(CInputFile* s) override {
        sound_test::IsTpcm(s);  // reads, then refuses
        return 1;
    }
    void Close() override {}
    int GetLength() override { return 0; }
    int Reserved5() override { return 0; }
    void Seek(int) override {}
    int ReadRaw(void*, int, int* got) override {
        *got = 0;
        return 9;
    }
};

}  // namespace

extern "C" {

void* ORVANE_CDECL CreateFilter(int) {
#ifdef TPCM_REFUSE
    return new (std::nothrow) RefusingDecoder();
#else
    return new (std::nothrow) sound_test::TpcmDecoder();
#endif
}
int ORVANE_CDECL CanReadFile(CInputFile* stream) { return sound_test::IsTpcm(stream) ? 1 : 0; }
int ORVANE_CDECL GetFilterID(void) { return ORV_FILTER_ID('T', 'P', 'C', 'M'); }
const char* ORVANE_CDECL GetFilterName(void) { return TPCM_NAME; }
unsigned int ORVANE_CDECL GetPriority(void) { return TPCM_PRIORITY; }

}  // extern "C"
