// A plug-in that refuses every stream, after reading twelve bytes of it; its filter objects
// refuse them too.
#include <new>

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"

namespace {

// Gives the host a plug-in that turns down every stream but moves its read position first. The
// exported probe and the filter's own CanRead both go through ReadTwelve, while BeginRead and
// ReadFrame fail without touching the stream.
constexpr int kFilterId = ORV_FILTER_ID('R', 'F', 'S', 'E');

// Returns 0 whatever the read yields, so a stream shorter than twelve bytes is refused the same
// way. The position is not put back.
int ReadTwelve(CInputFile* stream) {
    char head[12];
    int got = 0;
    stream->ReadCounted(head, sizeof head, &got);
    return 0;
}

class RefuseFilter final : public CFilterImpl {
public:
    void Release() override { delete this; }
    int GetID() override { return kFilterId; }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile* stream) override { return ReadTwelve(stream); }
    int BeginRead(CInputFile*) override { return FILTER_ERR_UNKNOWN_FORMAT; }
    int ReadFrame(CInputFile*, void*, int, void*, int) override { return FILTER_ERR_UNSUPPORTED; }
};

}  // namespace

extern "C" {

void* ORVANE_CDECL CreateFilter(int) { return new (std::nothrow) RefuseFilter(); }
int ORVANE_CDECL CanReadFile(CInputFile* stream) { return ReadTwelve(stream); }
int ORVANE_CDECL GetFilterID(void) { return kFilterId; }
const char* ORVANE_CDECL GetFilterName(void) { return "Refuses everything"; }
unsigned int ORVANE_CDECL GetPriority(void) { return 0; }

}  // extern "C"
