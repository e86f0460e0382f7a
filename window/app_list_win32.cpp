// The per-thread list of applications in a thread-local slot, allocated once per process.
#include <windows.h>

#include <new>

#include "window/app_list.h"

namespace orv {
namespace {

// Keeps one list of applications per thread in a single process-wide slot. The slot is allocated
// once, on first need, and each list is created when its thread registers an application and
// deleted when the last one leaves. TLS_OUT_OF_INDEXES means that there is no slot.
DWORD g_slot = TLS_OUT_OF_INDEXES;
INIT_ONCE g_slotOnce = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK AllocateSlot(PINIT_ONCE, PVOID, PVOID*) {
    // A failed allocation still completes the one-time step, so g_slot keeps TLS_OUT_OF_INDEXES
    // and ThreadAppList returns null.
    g_slot = TlsAlloc();
    return TRUE;
}

DWORD Slot() {
    InitOnceExecuteOnce(&g_slotOnce, AllocateSlot, nullptr, nullptr);
    return g_slot;
}

}  // namespace

IndexedList* ThreadAppList(bool create) {
    // A mere look-up must not allocate the slot.
    if (!create && g_slot == TLS_OUT_OF_INDEXES) return nullptr;
    DWORD slot = Slot();
    if (slot == TLS_OUT_OF_INDEXES) return nullptr;
    auto* list = static_cast<IndexedList*>(TlsGetValue(slot));
    if (!list && create) {
        list = new (std::nothrow) IndexedList;
        if (list) TlsSetValue(slot, list);
    }
    return list;
}

void FreeThreadAppList() {
    if (g_slot == TLS_OUT_OF_INDEXES) return;
    delete static_cast<IndexedList*>(TlsGetValue(g_slot));
    TlsSetValue(g_slot, nullptr);
}

void FreeAppListSlot() {
    if (g_slot == TLS_OUT_OF_INDEXES) return;
    FreeThreadAppList();
    TlsFree(g_slot);
    g_slot = TLS_OUT_OF_INDEXES;
}

void RegisterApp(AppContext* app) {
    if (IndexedList* list = ThreadAppList(true)) list->ListAddTail(app);
}

void UnregisterApp(AppContext* app) {
    IndexedList* list = ThreadAppList(false);
    if (!list) return;
    list->ListRemoveAt(list->ListFind(app));
    if (list->usedHead == 0) FreeThreadAppList();
}

}  // namespace orv
