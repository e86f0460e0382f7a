// Driver copies live under their image's handle; idle ones are dropped after presents.
#include "banks/driver_copy_cache.h"

#include "orvane/surface.h"
#include "banks/bank.h"
#include "banks/bank_items.h"

namespace orv {
namespace {
// Process-wide, as presents of every application share one rhythm.
bool gEvictedOnce = false;
// Has a meaning only while gEvictedOnce is set, since 0 is also a possible clock value.
uint32_t gLastEviction = 0;
}  // namespace

DriverCopyItem* StoreDriverCopy(AppContext* app, int imageHandle, cSurfaceImplementation* surface, int flags,
                                uint32_t nowMs) {
    if (!BankSetAt(app, BANK_TABLE_DRIVER_COPIES, imageHandle, sizeof(DriverCopyItem), 0, kBankZeroItem, nullptr)) {
        return nullptr;
    }
    auto* copy = static_cast<DriverCopyItem*>(BankGetItem(app, BANK_TABLE_DRIVER_COPIES, imageHandle));
    // BankSetAt leaves 0 for an empty slot or carries over the old count; a driver copy starts at
    // one reference either way.
    copy->bank.references = 1;
    copy->surface = surface;
    copy->flags = flags;
    // The stamp of a kept copy is never compared, because eviction tests the flag first.
    copy->lastUse = (flags & DRIVER_COPY_KEEP) ? 0 : nowMs;
    return copy;
}

DriverCopyItem* UseDriverCopy(AppContext* app, int imageHandle, uint32_t nowMs) {
    auto* copy = static_cast<DriverCopyItem*>(BankGetItem(app, BANK_TABLE_DRIVER_COPIES, imageHandle));
    if (copy && copy->surface && !(copy->flags & DRIVER_COPY_KEEP)) copy->lastUse = nowMs;
    return copy;
}

// Frees the copy whatever its reference count, unlike BankRelease.
void ReleaseDriverCopy(AppContext* app, int imageHandle) {
    BankTable* table = BankTableOf(app, BANK_TABLE_DRIVER_COPIES);
    if (!table || imageHandle < 1 || imageHandle > table->count) return;
    // The slot may be empty, which FreeBankItem accepts.
    FreeBankItem(BANK_TABLE_DRIVER_COPIES, table->slots[imageHandle - 1]);
    table->slots[imageHandle - 1] = nullptr;
}

int EvictDriverCopies(AppContext* app, uint32_t nowMs) {
    BankTable* table = BankTableOf(app, BANK_TABLE_DRIVER_COPIES);
    if (!table) return 0;
    // Unsigned differences keep working across the wrap of the millisecond counter.
    if (gEvictedOnce && nowMs - gLastEviction < kDriverCopyEvictionPeriodMs) return 0;
    // The period starts even if nothing turns out to be idle. An application without a copy table
    // has returned earlier and does not use up the period for the others.
    gEvictedOnce = true;
    gLastEviction = nowMs;
    int released = 0;
    for (int h = 1; h <= table->count; ++h) {
        auto* copy = reinterpret_cast<DriverCopyItem*>(table->slots[h - 1]);
        // A copy idle for exactly 10000 ms stays; at 10001 ms it goes.
        if (!copy || (copy->flags & DRIVER_COPY_KEEP) || nowMs - copy->lastUse <= kDriverCopyMaxIdleMs) continue;
        // This empties the slot but leaves the table and its count in place, so the loop can
        // continue.
        ReleaseDriverCopy(app, h);
        ++released;
    }
    return released;
}

void ResetDriverCopyEviction() {
    // Clearing this flag is what lets the next eviction run without waiting for the period.
    gEvictedOnce = false;
    gLastEviction = 0;
}

}  // namespace orv
