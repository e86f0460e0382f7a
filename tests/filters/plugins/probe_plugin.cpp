// A plug-in for the manager's loading rules. The build makes one library per case from this
// source (PROBE_ID as four characters, PROBE_PRIORITY, PROBE_NULL_CREATE, PROBE_READS); each
// one's .def says which of the functions below it exports, so one library may lack a required
// export or carry only one form of its name and lists.
#include <new>

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"

#define PROBE_STRINGIFY2(x) #x
#define PROBE_STRINGIFY(x) PROBE_STRINGIFY2(x)

namespace {

constexpr char kId[] = PROBE_STRINGIFY(PROBE_ID);
static_assert(sizeof kId == 5, "PROBE_ID is four characters");
constexpr int kFilterId = ORV_FILTER_ID(kId[0], kId[1], kId[2], kId[3]);

int g_live = 0;

// Answers what the tests ask of created objects: the ID, the user value (as op 33) and the
// PROBE_READS bits (1 images, 2 animations).
class ProbeFilter final : public CFilterImpl {
public:
    explicit ProbeFilter(int userValue) {
        pluginValue33 = userValue;
        ++g_live;
    }
    ~ProbeFilter() { --g_live; }
    void Release() override { delete this; }
    int GetID() override { return kFilterId; }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile*) override { return 0; }
    int ReadsImages() override { return (PROBE_READS & 1) != 0; }
    int ReadsAnimations() override { return (PROBE_READS & 2) != 0; }
    int BeginRead(CInputFile*) override { return FILTER_ERR_UNSUPPORTED; }
    int ReadFrame(CInputFile*, void*, int, void*, int) override { return FILTER_ERR_UNSUPPORTED; }
};

}  // namespace

extern "C" {

void* ORVANE_CDECL CreateFilter(int userValue) {
#ifdef PROBE_NULL_CREATE
    return nullptr;
#else
    return new (std::nothrow) ProbeFilter(userValue);
#endif
}

// Reads twelve bytes, then recognises streams that start with the ID.
int ORVANE_CDECL CanReadFile(CInputFile* stream) {
    char head[12] = {};
    int got = 0;
    stream->ReadCounted(head, sizeof head, &got);
#ifdef PROBE_NULL_CREATE
    return 1;
#else
    return got >= 4 && head[0] == kId[0] && head[1] == kId[1] && head[2] == kId[2] && head[3] == kId[3];
#endif
}

int ORVANE_CDECL GetFilterID(void) { return kFilterId; }
unsigned int ORVANE_CDECL GetPriority(void) { return PROBE_PRIORITY; }

// Both name forms; the wide one holds letters outside the common ANSI code pages.
const char* ORVANE_CDECL GetFilterName(void) { return "Probe " PROBE_STRINGIFY(PROBE_ID); }
const OrvChar16* ORVANE_CDECL GetFilterNameW(void) { return L"Probe \u03a9 " PROBE_STRINGIFY(PROBE_ID); }

const char* const* ORVANE_CDECL GetFilterExts(void) {
    static const char* const exts[] = {"pba", "pbb", nullptr};
    return exts;
}
const OrvChar16* const* ORVANE_CDECL GetFilterExtsW(void) {
    static const OrvChar16* const exts[] = {L"pbw", L"\u03c9x", L"caf\u00e9", nullptr};
    return exts;
}
const char* const* ORVANE_CDECL GetDependencies(void) {
    static const char* const deps[] = {"one.dll", nullptr};
    return deps;
}
const OrvChar16* const* ORVANE_CDECL GetDependenciesW(void) {
    static const OrvChar16* const deps[] = {L"w\u00e9.dll", L"\u65e5.dll", nullptr};
    return deps;
}

// Objects of this library not yet released.
int ORVANE_CDECL ProbeLiveObjects(void) { return g_live; }

}  // extern "C"
