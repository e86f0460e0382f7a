// The tiny format as a plug-in library. The build makes several of these with different IDs,
// priorities and save depths (TINY_ID as four characters, TINY_PRIORITY, TINY_SAVE_DEPTHS);
// each one's .def says which functions it exports.
#include "tiny_format.h"

#include "orvane/filter_manager.h"

#define TINY_STRINGIFY2(x) #x
#define TINY_STRINGIFY(x) TINY_STRINGIFY2(x)

namespace {

constexpr char kId[] = TINY_STRINGIFY(TINY_ID);
static_assert(sizeof kId == 5, "TINY_ID is four characters");

}  // namespace

extern "C" {

void* ORVANE_CDECL CreateFilter(int) {
    return tiny::NewFilter({ORV_FILTER_ID(kId[0], kId[1], kId[2], kId[3] == '_' ? ' ' : kId[3]), TINY_SAVE_DEPTHS});
}

int ORVANE_CDECL CanReadFile(CInputFile* stream) { return tiny::CanRead(stream); }

int ORVANE_CDECL GetFilterID(void) { return ORV_FILTER_ID(kId[0], kId[1], kId[2], kId[3] == '_' ? ' ' : kId[3]); }

const OrvChar16* ORVANE_CDECL GetFilterNameW(void) { return L"Tiny " TINY_STRINGIFY(TINY_ID); }

unsigned int ORVANE_CDECL GetPriority(void) { return TINY_PRIORITY; }

const OrvChar16* const* ORVANE_CDECL GetFilterExtsW(void) {
    static const OrvChar16* const exts[] = {L"tny", L"orvt", nullptr};
    return exts;
}

}  // extern "C"
