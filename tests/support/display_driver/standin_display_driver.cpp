// A stand-in display driver, written from what the library expects of one: three functions found
// by name, and prototypes of kinds 4-7 that are implementations of cSurfaceImplementation.
//
// Most default bodies of the base class are not exported, so a C++ class derived from it here
// could not link its virtual table. Instead each object is built with the library's exported
// base constructor and then given this driver's own table: a copy of the library's exported base
// table with the slots this driver implements replaced.
//
// The driver does not import the library: an import would hold a reference on Orvane.dll, so that
// freeing the library would unload neither it nor its drivers. The base entries are bound by
// ordinal when the library starts the driver.
//
// Copies of other implementations (CopyFromDriver, as for the driver copies of bank images) are
// made by the other implementation's own blit into the driver surface, as an upload would be.
// A test makes a driver refuse to make surfaces or copies by setting "StandIn.refuse.similar" or
// "StandIn.refuse.copy" to 1 in the process environment.
//
// Variants (compile definitions): STANDIN_INIT_FAILS (SEInitialize returns 0), STANDIN_SKIP_KIND=n
// (no prototype of kind n), STANDIN_DEPTH=n (depth the prototypes are prepared for; 0 leaves
// them unprepared). The variant without "SEFree" differs only in its .def.
//
// A driver surface reports type 9-12 when the driver is loaded as ortkd3d9.dll (driver code 5)
// and 13-16 as ortkd3d8.dll (driver code 6), in the order of kinds 4-7.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "orvane/surface.h"

#ifndef STANDIN_DEPTH
#define STANDIN_DEPTH 32
#endif
#ifndef STANDIN_SKIP_KIND
#define STANDIN_SKIP_KIND 0
#endif

#define THISCALL __attribute__((thiscall))

namespace {

// The library's exported base entries (the header serves for the field layout only).
using ConstructFn = void(THISCALL*)(cSurfaceImplementation* self);
using InitFromPrototypeFn = BOOL(THISCALL*)(cSurfaceImplementation* self, const cSurfaceImplementation* prototype,
                                            int width, int height, int pitch);
using InitPrototypeFn = BOOL(THISCALL*)(cSurfaceImplementation* self, int depth);
struct BaseEntries {
    ConstructFn construct;                  // 836, the constructor
    ConstructFn destruct;                   // 838, the destructor
    void* const* table;                     // 842, the virtual table from its first slot
    InitFromPrototypeFn initFromPrototype;  // 855
    InitPrototypeFn initPrototype;          // 925, the default body
};
BaseEntries g_base = {};

template <class T>
bool Bind(HMODULE library, int ordinal, T* entry) {
    *entry = reinterpret_cast<T>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
    return *entry != nullptr;
}

bool BindLibrary() {
    HMODULE library = GetModuleHandleA("Orvane.dll");
    return library && Bind(library, 836, &g_base.construct) && Bind(library, 838, &g_base.destruct) &&
           Bind(library, 842, &g_base.table) && Bind(library, 855, &g_base.initFromPrototype) &&
           Bind(library, 925, &g_base.initPrototype);
}

// What a driver object holds beyond the base fields.
struct DriverFields {
    int32_t kind;
    void* allocation;  // the pixel block; pixelBase is its first 8-byte boundary
};

constexpr size_t kObjectSize = sizeof(cSurfaceImplementation) + sizeof(DriverFields);

HMODULE g_module = nullptr;
int g_typeBase = 9;  // 9 as ortkd3d9.dll, 13 as ortkd3d8.dll
void* g_table[ORVANE_SURFACE_VIRTUAL_COUNT];
bool g_tableReady = false;
LONG g_liveObjects = 0;

DriverFields* Fields(cSurfaceImplementation* self) {
    return reinterpret_cast<DriverFields*>(reinterpret_cast<char*>(self) + sizeof(cSurfaceImplementation));
}

cSurfaceImplementation* NewObject(int kind) {
    auto* self = static_cast<cSurfaceImplementation*>(calloc(1, kObjectSize));
    if (!self) return nullptr;
    g_base.construct(self);
    *reinterpret_cast<void***>(self) = g_table;
    Fields(self)->kind = kind;
    InterlockedIncrement(&g_liveObjects);
    return self;
}

// Slot 0. The library calls it through Release with bit 0 set.
cSurfaceImplementation* THISCALL DeletingDestructor(cSurfaceImplementation* self, unsigned flags) {
    free(Fields(self)->allocation);
    Fields(self)->allocation = nullptr;
    g_base.destruct(self);
    if (flags & 1) {
        free(self);
        InterlockedDecrement(&g_liveObjects);
    }
    return self;
}

// Whether a test asked this driver to refuse an operation.
bool Refused(const char* what) {
    char variable[64], value[4] = "0";
    snprintf(variable, sizeof variable, "StandIn.refuse.%s", what);
    GetEnvironmentVariableA(variable, value, sizeof value);
    return value[0] == '1';
}

// Slot 2: a new surface of this kind and format, rows top-down, first row on an 8-byte boundary.
cSurfaceImplementation* THISCALL CreateSimilar(cSurfaceImplementation* self, int width, int height) {
    if (width < 1 || height < 1 || Refused("similar")) return nullptr;
    int64_t pitch = ((static_cast<int64_t>(width) * self->bytesPerPixel * 8 + 31) & ~int64_t{31}) / 8;
    int64_t bytes = pitch * height + 7;
    if (pitch > INT32_MAX || bytes > 0x7FFFFFF0) return nullptr;
    cSurfaceImplementation* made = NewObject(Fields(self)->kind);
    if (!made) return nullptr;
    g_base.initFromPrototype(made, self, width, height, static_cast<int>(pitch));
    void* block = malloc(static_cast<size_t>(bytes));
    if (!block) {
        DeletingDestructor(made, 1);
        return nullptr;
    }
    Fields(made)->allocation = block;
    made->pixelBase = made->firstRow =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + 7) & ~static_cast<uintptr_t>(7));
    return made;
}

// Slot 15.
int THISCALL GetType(cSurfaceImplementation* self) { return g_typeBase + (Fields(self)->kind - 4); }

// Slot 94: takes the whole of another implementation of the same size.
BOOL THISCALL CopyFromDriver(cSurfaceImplementation* self, cSurfaceImplementation* other) {
    if (!other || !self->firstRow || other->width != self->width || other->height != self->height || Refused("copy")) {
        return 0;
    }
    return other->Blit(self, 0, 0, 0, 0, other->width, other->height, BLIT_OPAQUE, 0, 0, 0);
}

template <class F>
void Replace(int slot, F function) {
    g_table[slot] = reinterpret_cast<void*>(function);
}

void PreparePresentSlots();

void PrepareTable() {
    if (g_tableReady) return;
    memcpy(g_table, g_base.table, sizeof g_table);
    Replace(0, DeletingDestructor);
    Replace(2, CreateSimilar);
    Replace(15, GetType);
    Replace(94, CopyFromDriver);
    g_tableReady = true;
    PreparePresentSlots();
}

// The file name this driver was loaded as.
const char* ModuleName() {
    static char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(g_module, path, MAX_PATH);
    const char* name = path + n;
    while (name > path && name[-1] != '\\' && name[-1] != '/') --name;
    return name;
}

// Counts kept in the process environment, so that they outlive the driver being unloaded:
// "StandIn.<file name>.<what>".
void Count(const char* what) {
    char variable[MAX_PATH + 32], value[16] = "0";
    snprintf(variable, sizeof variable, "StandIn.%s.%s", ModuleName(), what);
    GetEnvironmentVariableA(variable, value, sizeof value);
    snprintf(value, sizeof value, "%d", atoi(value) + 1);
    SetEnvironmentVariableA(variable, value);
}

// The presentation and display-mode operations, each leaving a letter in the process environment
// ("StandIn.<file name>.calls") so that tests can see what was called and in which order:
// V the vertical-blank wait, P the frame's presentation, N the window notification, S and R the
// display-mode switch and its way back.
void Log(char letter) {
    char variable[MAX_PATH + 32], value[256] = "";
    snprintf(variable, sizeof variable, "StandIn.%s.calls", ModuleName());
    GetEnvironmentVariableA(variable, value, sizeof value);
    size_t n = strlen(value);
    if (n + 1 < sizeof value) {
        value[n] = letter;
        value[n + 1] = 0;
    }
    SetEnvironmentVariableA(variable, value);
}

int THISCALL WaitForVerticalBlank(cSurfaceImplementation*) {
    Log('V');
    return 1;
}
int THISCALL PresentFrame(cSurfaceImplementation*) {
    Log('P');
    return 1;
}
void THISCALL WindowChanged(cSurfaceImplementation*) { Log('N'); }

// The display-mode operations: two made-up modes, and switches that only leave a trace, S for a
// switch (its arguments in "StandIn.<file name>.mode" as WxHxB, or refused while
// "StandIn.refuse.mode" is 1) and R for the way back.
void THISCALL EnumDisplayModes(cSurfaceImplementation*, DisplayModeCallback callback, void* user) {
    DisplayMode modes[] = {{640, 480, 32}, {800, 600, 16}};
    for (DisplayMode& m : modes) {
        if (!callback || !callback(&m, user)) return;
    }
}

BOOL THISCALL SetDisplayMode(cSurfaceImplementation*, HWND window, int width, int height, int bits) {
    if (!window || Refused("mode")) return 0;
    Log('S');
    char variable[MAX_PATH + 32], value[64];
    snprintf(variable, sizeof variable, "StandIn.%s.mode", ModuleName());
    snprintf(value, sizeof value, "%dx%dx%d", width, height, bits);
    SetEnvironmentVariableA(variable, value);
    return 1;
}

void THISCALL RestoreDisplayMode(cSurfaceImplementation*, HWND) { Log('R'); }

void PreparePresentSlots() {
    Replace(5, EnumDisplayModes);
    Replace(6, SetDisplayMode);
    Replace(7, RestoreDisplayMode);
    Replace(77, WaitForVerticalBlank);  // DriverReserved8
    Replace(78, PresentFrame);          // DriverReserved9
    Replace(83, WindowChanged);         // DriverReserved14
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        Count("loads");
    }
    return TRUE;
}

int __cdecl SEInitialize() {
    Count("inits");
#ifdef STANDIN_INIT_FAILS
    constexpr bool kStarts = false;
#else
    constexpr bool kStarts = true;
#endif
    if (!kStarts || !BindLibrary()) return 0;
    g_typeBase = lstrcmpiA(ModuleName(), "ortkd3d8.dll") == 0 ? 13 : 9;
    PrepareTable();
    return 1;
}

// Must exist; the library never calls it.
void __cdecl SEFree() {}

cSurfaceImplementation* __cdecl SEGetSIPrototype(int kind) {
    if (kind < 4 || kind > 7 || kind == STANDIN_SKIP_KIND || !g_tableReady) return nullptr;
    cSurfaceImplementation* prototype = NewObject(kind);
    if (prototype && STANDIN_DEPTH != 0 && !g_base.initPrototype(prototype, STANDIN_DEPTH)) {
        DeletingDestructor(prototype, 1);
        return nullptr;
    }
    return prototype;
}

// For the tests: how many of this driver's objects are not yet freed.
int __cdecl StandInLiveObjects() { return g_liveObjects; }

}  // extern "C"
