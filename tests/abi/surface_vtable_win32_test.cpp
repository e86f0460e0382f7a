// The exported base virtual table is the one live implementations inherit from.
#include <gtest/gtest.h>
#include <windows.h>

#include "orvane/surface.h"

namespace {

TEST(SurfaceVtable, ExportedTableIsWhatLiveObjectsInherit) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    cSurfaceObject s;
    ASSERT_NE(s.Create(3, 3, prototype), nullptr);
    void* const* live = *reinterpret_cast<void* const* const*>(s.implementation);
    // Slots the memory surface keeps from the base class: GetType, Lock, SetPixel, GetPalette.
    for (int slot : {15, 20, 29, 61, 84, 100}) EXPECT_EQ(live[slot], _vtbl_cSurfaceImplementation[slot]) << slot;
    // Exported default bodies sit in their slots: SetFormat (912), GetPixel (899), GetSharedInstance (1015).
    HMODULE dll = GetModuleHandleA("Orvane.dll");
    struct {
        int ordinal, slot;
    } bodies[] = {{912, 13}, {899, 31}, {1015, 84}, {946, 26}};
    for (auto b : bodies)
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(b.ordinal))),
                  _vtbl_cSurfaceImplementation[b.slot])
            << b.ordinal;
}

}  // namespace
