// Finding samples by name and describing them.
#include <stdlib.h>
#include <string.h>

#include "banks/bank.h"
#include "banks/sample_bank.h"
#include "banks/sample_text.h"

using namespace orv;

namespace {

// Handles start at 1, which leaves 0 free to mean not found. Empty slots are skipped, and among
// samples of equal type and name the lowest handle wins. A null name finds a sample with an empty
// name.
int FindByName(AppContext* app, int type, const OrvChar16* name) {
    for (int h = 1, n = BankGetCount(app, BANK_TABLE_SAMPLES); h <= n; ++h) {
        SampleItem* item = SampleItemOf(app, h);
        if (item && SampleType(item) == type && SampleNamesEqual(SampleName(item), name)) return h;
    }
    return 0;
}

// nameBytes: the name's bytes in the form of the call.
int FillInfo(SampleItem* item, int nameBytes, SampleInfo* out) {
    memset(out, 0, sizeof *out);
    out->checksum = item->bank.checksum;
    out->references = item->bank.references;
    // The size covers data and name together: 100 data bytes with a 5-letter name give 108 in the
    // ANSI form (8 name bytes) and 116 in the wide form (16).
    out->size = item->bank.dataSize + nameBytes;
    out->flags = item->flags;
    out->nameLength = nameBytes;
    return 1;
}

}  // namespace

extern "C" int ORVANE_CDECL FindSample(AppContext* app, int type, const OrvChar16* name) {
    return FindByName(app, type, name);
}

// A failed conversion returns 0 as well, so the caller cannot tell it from a name that is not
// there.
extern "C" int ORVANE_CDECL FindSampleA(AppContext* app, int type, const char* name) {
    OrvChar16* wide = SampleNameFromAnsi(name);
    if (!wide) return 0;
    int h = FindByName(app, type, wide);
    free(wide);
    return h;
}

// The ANSI length is not stored, so the name is converted just to be measured, then rounded as in
// the checksum.
extern "C" int ORVANE_CDECL GetSampleInfo(AppContext* app, int handle, SampleInfo* out) {
    SampleItem* item = SampleItemOf(app, handle);
    if (!item || !out) return 0;
    char* ansi = SampleNameToAnsi(SampleName(item), SampleNameUnits(SampleName(item)));
    if (!ansi) return 0;
    int bytes = SampleAnsiLength(static_cast<int>(strlen(ansi)));
    free(ansi);
    return FillInfo(item, bytes, out);
}

// The stored length already includes the zero and the padding, in units; doubling it gives bytes
// without any conversion.
extern "C" int ORVANE_CDECL GetSampleInfoW(AppContext* app, int handle, SampleInfo* out) {
    SampleItem* item = SampleItemOf(app, handle);
    if (!item || !out) return 0;
    return FillInfo(item, 2 * item->nameLength, out);
}

// A name too long for the buffer is cut, still ends in a zero and still returns 1: "Click" with
// size 4 gives "Cli".
extern "C" int ORVANE_CDECL GetSampleName(AppContext* app, int handle, char* buf, int size) {
    SampleItem* item = SampleItemOf(app, handle);
    if (!item || !buf || size < 1) return 0;
    char* ansi = SampleNameToAnsi(SampleName(item), SampleNameUnits(SampleName(item)));
    if (!ansi) return 0;
    size_t n = strlen(ansi);
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    memcpy(buf, ansi, n);
    buf[n] = 0;
    free(ansi);
    return 1;
}

// Here size counts UTF-16 units, not bytes, and one of them is kept for the zero.
extern "C" int ORVANE_CDECL GetSampleNameW(AppContext* app, int handle, OrvChar16* buf, int size) {
    SampleItem* item = SampleItemOf(app, handle);
    if (!item || !buf || size < 1) return 0;
    int n = SampleNameUnits(SampleName(item));
    if (n > size - 1) n = size - 1;
    memcpy(buf, SampleName(item), static_cast<size_t>(n) * sizeof(OrvChar16));
    buf[n] = 0;
    return 1;
}
