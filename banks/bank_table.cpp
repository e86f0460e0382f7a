// Tables of reference-counted items: creation, growth, storing, release and sharing.
#include <stdlib.h>
#include <string.h>

#include "platform/os.h"
#include "banks/bank.h"
#include "platform/diag.h"
#include "banks/bank_items.h"

namespace orv {
namespace {

// Item blocks are sized as the stored format expects: (header + data + 15) rounded down to 8.
size_t ItemBlockSize(int headerSize, int dataSize) {
    // For 32 + 5 bytes, 52 is rounded down to 48. The result exceeds header plus data by at least
    // 8 bytes.
    return (static_cast<size_t>(headerSize) + static_cast<size_t>(dataSize) + 15) & ~size_t{7};
}

// The header minimum matters because NewItem writes the common header fields into every block. The
// sum is taken in 64 bits, so two large sizes cannot wrap, and the margin leaves room for the
// padding of ItemBlockSize.
bool ValidSizes(int headerSize, int dataSize) {
    return headerSize >= static_cast<int>(sizeof(BankItemHeader)) && dataSize >= 0 &&
           static_cast<int64_t>(headerSize) + dataSize <= INT32_MAX - 16;
}

size_t TableBytes(int capacity) { return offsetof(BankTable, slots) + sizeof(BankItemHeader*) * capacity; }

// calloc makes all slots null, which is how an empty slot is recognised, and starts count and
// flags at 0.
BankTable* NewTable(int capacity) {
    if (capacity < 1 || capacity > (INT32_MAX - 16) / static_cast<int>(sizeof(void*))) return nullptr;
    auto* table = static_cast<BankTable*>(calloc(1, TableBytes(capacity)));
    if (table) table->capacity = capacity;
    return table;
}

// Makes room for `needed` slots; the new capacity is `needed` rounded up to 256.
BankTable* GrowTable(AppContext* app, int t, int needed) {
    // The table must exist already, so callers run EnsureTable first. They must go on with the
    // returned pointer, as growth frees the old block.
    BankTable* old = static_cast<BankTable*>(app->bankTables[t]);
    if (old->capacity >= needed) return old;
    // A need of 257 gives (257 + 255) / 256 * 256 = 512; a need of 256 stays at 256.
    int64_t rounded = (static_cast<int64_t>(needed) + kBankInitialSlots - 1) / kBankInitialSlots * kBankInitialSlots;
    if (rounded > INT32_MAX) return nullptr;
    BankTable* grown = NewTable(static_cast<int>(rounded));
    // Nothing has been changed yet, so the application keeps its old table when memory runs out.
    if (!grown) return nullptr;
    grown->count = old->count;
    grown->flags = old->flags;
    grown->reserved = old->reserved;
    // Slots from count upwards hold no items, so copying count pointers is enough. Only pointers
    // move; the items keep their addresses.
    memcpy(grown->slots, old->slots, sizeof(BankItemHeader*) * old->count);
    free(old);
    app->bankTables[t] = grown;
    return grown;
}

// The capacity applies only when the table is created. An existing table comes back as it is,
// perhaps too small, which is why BankSetAt checks again.
BankTable* EnsureTable(AppContext* app, int t, int capacity) {
    if (!app->bankTables[t]) app->bankTables[t] = NewTable(capacity);
    return static_cast<BankTable*>(app->bankTables[t]);
}

// A source must supply header and data in one run. Without one only the header is cleared, and the
// data stays uninitialised unless kBankZeroItem is set. The caller sets the reference count.
BankItemHeader* NewItem(int headerSize, int dataSize, int flags, const void* source) {
    size_t bytes = ItemBlockSize(headerSize, dataSize);
    void* block = (flags & kBankZeroItem) ? calloc(1, bytes) : malloc(bytes);
    if (!block) return nullptr;
    if (source) {
        memcpy(block, source, static_cast<size_t>(headerSize) + dataSize);
    } else {
        memset(block, 0, headerSize);
    }
    auto* item = static_cast<BankItemHeader*>(block);
    // A copied header can carry the sizes of another item: Compress passes the header of the
    // uncompressed image, whose data size differs from that of the packed form.
    item->headerSize = headerSize;
    item->dataSize = dataSize;
    return item;
}

// The count is the highest handle used so far, not the number of items. Releasing an item does not
// lower it, so loops up to count must expect null slots.
void RaiseCount(BankTable* table, int handle) {
    if (table->count < handle) table->count = handle;
}

}  // namespace

BankTable* BankTableOf(AppContext* app, int table) {
    if (!app || table < 0 || table >= kBankTableCount) return nullptr;
    return static_cast<BankTable*>(app->bankTables[table]);
}

// The scan from the first slot makes released handles come back: with handles 1 and 3 in use, the
// next item gets 2.
int BankAdd(AppContext* app, int t, int headerSize, int dataSize, int flags, const void* source) {
    if (!app || t < 0 || t >= kBankTableCount || !ValidSizes(headerSize, dataSize)) return 0;
    BankTable* table = EnsureTable(app, t, kBankInitialSlots);
    if (!table) return 0;
    int slot = 0;
    while (slot < table->capacity && table->slots[slot]) ++slot;
    if (slot == table->capacity) {
        if (table->capacity == INT32_MAX) return 0;
        // The slot found equals the old capacity, so it is the first empty one of the enlarged
        // table; 256 slots become 512.
        table = GrowTable(app, t, table->capacity + 1);
        if (!table) return 0;
    }
    BankItemHeader* item = NewItem(headerSize, dataSize, flags, source);
    if (!item) return 0;
    item->references = 1;
    table->slots[slot] = item;
    RaiseCount(table, slot + 1);
    return slot + 1;
}

int BankSetAt(AppContext* app, int t, int handle, int headerSize, int dataSize, int flags, const void* source) {
    if (!app || t < 0 || t >= kBankTableCount || handle < 1 || !ValidSizes(headerSize, dataSize)) return 0;
    BankTable* table = EnsureTable(app, t, handle > kBankInitialSlots ? handle : kBankInitialSlots);
    if (!table) return 0;
    if (table->capacity < handle && !(table = GrowTable(app, t, handle))) return 0;
    BankItemHeader* item = NewItem(headerSize, dataSize, flags, source);
    if (!item) return 0;
    // The reference is taken only after any growth, since GrowTable frees the block that held the
    // old slots.
    BankItemHeader*& slot = table->slots[handle - 1];
    // The old count has to be read before the old item is freed. Handles held elsewhere then stay
    // counted against the new contents.
    item->references = slot ? slot->references : 0;
    if (slot) FreeBankItem(t, slot);
    slot = item;
    RaiseCount(table, handle);
    return handle;
}

int BankRelease(AppContext* app, int t, int handle) {
    BankTable* table = BankTableOf(app, t);
    if (!table || handle < 1 || handle > table->count) return -1;
    BankItemHeader*& slot = table->slots[handle - 1];
    if (!slot) return 0;
    // An item that BankSetAt put into an empty slot has no references yet. The test keeps its
    // count from going to -1, and this release frees it.
    if (slot->references > 0) --slot->references;
    int remaining = slot->references;
    if (remaining == 0) {
        FreeBankItem(t, slot);
        // The null makes the handle available to BankAdd again.
        slot = nullptr;
    }
    return remaining;
}

// Gives the raised count, or 0 when the handle names no item.
int BankAddRef(AppContext* app, int t, int handle) {
    auto* item = static_cast<BankItemHeader*>(BankGetItem(app, t, handle));
    return item ? ++item->references : 0;
}

// The checksum of the item must be filled in beforehand. The lowest matching handle wins, and the
// item itself is passed over by address.
int BankFindDuplicate(AppContext* app, int t, const BankItemHeader* item) {
    BankTable* table = BankTableOf(app, t);
    if (!table || !item) return 0;
    // The common header is excluded because reference counts may differ between otherwise equal
    // items.
    const size_t compared = static_cast<size_t>(item->headerSize) + item->dataSize - sizeof(BankItemHeader);
    for (int h = 1; h <= table->count; ++h) {
        const BankItemHeader* other = table->slots[h - 1];
        if (!other || other == item) continue;
        // These cheap tests spare most comparisons, and equal sizes ensure that memcmp reads
        // within both items.
        if (other->checksum != item->checksum || other->dataSize != item->dataSize ||
            other->headerSize != item->headerSize) {
            continue;
        }
        if (memcmp(other + 1, item + 1, compared) == 0) return h;
    }
    return 0;
}

// Callers must go on with the returned handle. A fresh item has one reference, so the release
// frees it and the handle passed in becomes empty.
int BankShare(AppContext* app, int t, int handle) {
    auto* item = static_cast<BankItemHeader*>(BankGetItem(app, t, handle));
    if (!item) return 0;
    int duplicate = BankFindDuplicate(app, t, item);
    if (!duplicate) return handle;
    BankAddRef(app, t, duplicate);
    BankRelease(app, t, handle);
    return duplicate;
}

// Frees every item of one table and the table, without compacting the heap.
void FreeBankTable(AppContext* app, int t) {
    BankTable* table = BankTableOf(app, t);
    if (!table) return;
    for (int h = 1; h <= table->count; ++h) {
        if (table->slots[h - 1]) FreeBankItem(t, table->slots[h - 1]);
    }
    free(table);
    // With the pointer cleared, EnsureTable builds a new table at the next addition.
    app->bankTables[t] = nullptr;
}

}  // namespace orv

using namespace orv;

// The pointer survives growth of the table, but not the release or replacement of its item.
extern "C" void* ORVANE_CDECL BankGetItem(AppContext* app, int t, int handle) {
    BankTable* table = BankTableOf(app, t);
    if (!table || handle < 1 || handle > table->count) return nullptr;
    return table->slots[handle - 1];
}

extern "C" int ORVANE_CDECL BankGetCount(AppContext* app, int t) {
    BankTable* table = BankTableOf(app, t);
    return table ? table->count : 0;
}

extern "C" int ORVANE_CDECL BankFreeTable(AppContext* app, int t) {
    if (!app || t < 0 || t >= kBankTableCount)
        return ORV_REFUSE(kBanks, "BankFreeTable: %s (table %d)", app ? "no such table" : "application is null", t);
    // Driver copies are filed under image handles. If they stayed, a new image given an old handle
    // would meet the copy of its predecessor.
    if (t == BANK_TABLE_IMAGES) {
        FreeBankTable(app, BANK_TABLE_MASKS);
        FreeBankTable(app, BANK_TABLE_PLATFORM_MASKS);
        FreeBankTable(app, BANK_TABLE_DRIVER_COPIES);
    }
    FreeBankTable(app, t);
    os::CompactHeap();
    return 0;
}
