// The sample bank (table 1): storing samples with their names, references, data and flags.
#include <stdlib.h>
#include <string.h>

#include "banks/bank.h"
#include "banks/sample_bank.h"
#include "banks/sample_text.h"
#include "platform/diag.h"

namespace orv {

// The result is null when the handle gives no item, and the callers here test for that before they
// use it.
SampleItem* SampleItemOf(AppContext* app, int handle) {
    return static_cast<SampleItem*>(BankGetItem(app, BANK_TABLE_SAMPLES, handle));
}

// Works from the ANSI form of the name, so the value depends on the conversion as well as on the
// stored item.
uint32_t SampleItemChecksum(SampleItem* item) {
    char* ansi = SampleNameToAnsi(SampleName(item), SampleNameUnits(SampleName(item)));
    if (!ansi) return 0;
    int bytes = static_cast<int>(strlen(ansi));
    int padded = SampleAnsiLength(bytes);
    uint8_t words[12];
    int32_t length = padded;
    // Takes the flags and the four bytes behind them in one copy, so the order of the fields in
    // SampleItem matters here.
    memcpy(words, &item->flags, 8);
    memcpy(words + 8, &length, 4);
    uint16_t s = BankChecksumContinue(0, words, sizeof words);
    s = BankChecksumContinue(s, ansi, static_cast<size_t>(bytes));
    static const uint8_t zeros[4] = {};
    // The padding is one to four zeros, never none: a name of 5 bytes is padded to 8 with three,
    // and one of 4 bytes to 8 with four. The array of four is therefore enough.
    s = BankChecksumContinue(s, zeros, static_cast<size_t>(padded - bytes));
    s = BankChecksumContinue(s, SampleData(item), static_cast<size_t>(item->bank.dataSize));
    free(ansi);
    return s;
}

int StoreSample(AppContext* app, int flags, int handle, const OrvChar16* name, int units, const void* data, int size) {
    if (!app || size < 0) return 0;
    if (units < 0) units = 0;
    // A name longer than any bank item could hold is refused rather than wrapped.
    if (units > (0x7FFFFFFF - 64 - size) / 4) return 0;
    // Counts the zero and rounds up to fours: 5 units give 8, so the header grows by 16 bytes.
    const int length = SampleNameLength(units);
    const int header = static_cast<int>(sizeof(SampleItem)) + 2 * length;
    int h = handle ? BankSetAt(app, BANK_TABLE_SAMPLES, handle, header, size, kBankZeroItem, nullptr)
                   : BankAdd(app, BANK_TABLE_SAMPLES, header, size, kBankZeroItem, nullptr);
    // The item is looked up from the handle the bank returned, which also catches a failed store.
    SampleItem* item = SampleItemOf(app, h);
    if (!item) return 0;
    // An item that already has a count keeps it; only a count of zero becomes one.
    if (item->bank.references == 0) item->bank.references = 1;
    // Only the low 16 bits are kept. SAMPLE_SHARE is tested further down on the argument, not on
    // the stored flags.
    item->flags = static_cast<uint32_t>(flags) & 0xFFFF;
    item->nameLength = length;
    // Copies no terminating zero; later readers of the name rely on the item having been zeroed
    // when it was made.
    if (units) memcpy(SampleName(item), name, static_cast<size_t>(units) * sizeof(OrvChar16));
    if (data && size) memcpy(SampleData(item), data, static_cast<size_t>(size));
    // Must follow the flags, name and data, since it is computed over all three, and come before
    // sharing.
    item->bank.checksum = SampleItemChecksum(item);
    // With SAMPLE_SHARE the handle returned is the one BankShare gives, so callers must go by the
    // result.
    return (flags & SAMPLE_SHARE) ? BankShare(app, BANK_TABLE_SAMPLES, h) : h;
}

}  // namespace orv

using namespace orv;

namespace {

// The wide name is a temporary that StoreSample copies into the item, so it is freed here whether
// or not the store worked.
int StoreAnsi(AppContext* app, int flags, int handle, const char* name, const void* data, int size) {
    OrvChar16* wide = SampleNameFromAnsi(name);
    if (!wide) return 0;
    int h = StoreSample(app, flags, handle, wide, SampleNameUnits(wide), data, size);
    free(wide);
    return h;
}

}  // namespace

// A null name counts as 0 units and is stored as an empty name.
extern "C" int ORVANE_CDECL AddSample(AppContext* app, int flags, const OrvChar16* name, const void* data, int size) {
    return StoreSample(app, flags, 0, name, SampleNameUnits(name), data, size);
}

extern "C" int ORVANE_CDECL AddSampleA(AppContext* app, int flags, const char* name, const void* data, int size) {
    return StoreAnsi(app, flags, 0, name, data, size);
}

extern "C" int ORVANE_CDECL AddSampleAt(AppContext* app, int flags, int handle, const OrvChar16* name, const void* data,
                                        int size) {
    // StoreSample takes handle 0 as a request for a new sample, so it must be stopped here.
    if (handle <= 0) return 0;
    return StoreSample(app, flags, handle, name, SampleNameUnits(name), data, size);
}

extern "C" int ORVANE_CDECL AddSampleAtA(AppContext* app, int flags, int handle, const char* name, const void* data,
                                         int size) {
    if (handle <= 0) return 0;
    return StoreAnsi(app, flags, handle, name, data, size);
}

extern "C" int ORVANE_CDECL FreeSample(AppContext* app, int handle) {
    return BankRelease(app, BANK_TABLE_SAMPLES, handle);
}

extern "C" int ORVANE_CDECL AddRefSample(AppContext* app, int handle) {
    return BankAddRef(app, BANK_TABLE_SAMPLES, handle);
}

// With a null dst it only reports the size, so a caller can ask first and then pass a buffer of at
// least that many bytes.
extern "C" int ORVANE_CDECL GetSampleData(AppContext* app, int handle, void* dst) {
    SampleItem* item = SampleItemOf(app, handle);
    if (!item) return 0;
    if (dst) memcpy(dst, SampleData(item), static_cast<size_t>(item->bank.dataSize));
    return item->bank.dataSize;
}

// Points into the bank's own item, not a copy, so it must not be freed. Writing through it does
// not update the checksum.
extern "C" void* ORVANE_CDECL GetSampleDataPointer(AppContext* app, int handle) {
    SampleItem* item = SampleItemOf(app, handle);
    return item ? SampleData(item) : nullptr;
}

extern "C" int ORVANE_CDECL SetSampleFlags(AppContext* app, int handle, int flags) {
    SampleItem* item = SampleItemOf(app, handle);
    if (!item) return 0;
    // The type bits stay as stored whatever the caller passes; the other bits are replaced, not
    // merged.
    item->flags = (static_cast<uint32_t>(flags) & ~uint32_t{SAMPLE_TYPE_MASK}) | (item->flags & SAMPLE_TYPE_MASK);
    // The checksum covers the flags: keep duplicates findable.
    item->bank.checksum = SampleItemChecksum(item);
    return 1;
}
