// Deferred and external sample records from outside data: the input's first 24 bytes are the
// item's data (as much of it as there is: short records too), the rest the file the deferred
// block is read from. Loading either fails or stores a sample whose name and data lie inside
// what it read.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "banks/bank.h"
#include "banks/bank_items.h"
#include "banks/sample_bank.h"
#include "banks/sample_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 12)) return 0;
    const int recordBytes = size < 24 ? static_cast<int>(size) : 24;
    AppContext app;
    memset(&app, 0, sizeof app);
    // The handle of the record lies in the bank, not in the input.
    uint8_t record[24];
    memcpy(record, data, static_cast<size_t>(recordBytes));
    int h = AddSample(&app, SAMPLE_WAVE | SAMPLE_DEFERRED, nullptr, record, recordBytes);
    if (!h) return 0;

    SampleExternalRecord external;
    orv::ReadExternalRecord(orv::SampleItemOf(&app, h), &external);

    CInputMemFile file;
    file.AttachMemory(const_cast<uint8_t*>(data + recordBytes), static_cast<int>(size) - recordBytes);
    if (orv::LoadDeferredSample(&app, h, &file) == 0) {
        SampleItem* item = orv::SampleItemOf(&app, h);
        if (!item || (item->flags & SAMPLE_DEFERRED)) __builtin_trap();
        // What is stored came from the bytes read: never more than the file, or what inflate
        // can make of it.
        if (int64_t{item->bank.dataSize} > 1032ll * static_cast<int64_t>(size) + 64 * 1032) __builtin_trap();
    }
    orv::FreeBankTable(&app, BANK_TABLE_SAMPLES);  // without compacting the heap each run
    return 0;
}
