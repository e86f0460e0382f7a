// What the driver scenario tests look at: the files beside the program, the stand-in driver's
// counters, and which registry entry a prototype lookup chose.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "orvane/surface.h"

namespace scenario {

constexpr const char* kDriver8 = "ortkd3d8.dll";  // driver code 6
constexpr const char* kDriver9 = "ortkd3d9.dll";  // driver code 5

// The folder of this program (and of the Orvane.dll it loaded), with a trailing backslash.
inline std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1);
}

inline bool BesideProgram(const char* file) {
    return GetFileAttributesA((ProgramFolder() + file).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The stand-in driver counts its loads ("loads") and SEInitialize calls ("inits") per file name in
// the process environment, so the counts outlive its unloading.
inline int DriverCount(const char* file, const char* what) {
    char value[16] = "0";
    GetEnvironmentVariableA((std::string("StandIn.") + file + "." + what).c_str(), value, sizeof value);
    return atoi(value);
}

inline bool DriverLoaded(const char* file) { return GetModuleHandleA(file) != nullptr; }

// Objects of a loaded stand-in driver whose memory is not yet freed; -1 when it is not loaded.
inline int DriverLiveObjects(const char* file) {
    HMODULE module = GetModuleHandleA(file);
    auto live = module ? reinterpret_cast<int(__cdecl*)()>(GetProcAddress(module, "StandInLiveObjects")) : nullptr;
    return live ? live() : -1;
}

struct Lookup {
    cSurfaceObject* prototype = nullptr;
    BOOL result = 0;
};

inline Lookup Find(int depth, int type, int driverCode) {
    Lookup l;
    l.result = cSurfaceObject::GetSurfacePrototype(&l.prototype, depth, type, driverCode);
    return l;
}

// The library's own bitmap prototypes of a depth, found without a driver code.
inline cSurfaceObject* DibContextPrototype(int depth) { return Find(depth, 2, 0).prototype; }
inline cSurfaceObject* DibSectionPrototype(int depth) { return Find(depth, 3, 0).prototype; }

// A lookup expectation: the entry a request should land on, and the result flag.
enum class Entry { DibContext, DibSection, Driver };

struct Request {
    int depth, type, driverCode;
    Entry entry;
    int usedDepth;
    BOOL result;
};

inline std::string Describe(const Request& r) {
    return "depth " + std::to_string(r.depth) + " type " + std::to_string(r.type) + " driver code " +
           std::to_string(r.driverCode);
}

// Checks a table of requests; driver prototypes are recognised by their type code (9-16).
inline void ExpectLookups(std::initializer_list<Request> requests) {
    for (const Request& r : requests) {
        SCOPED_TRACE(Describe(r));
        Lookup l = Find(r.depth, r.type, r.driverCode);
        ASSERT_NE(l.prototype, nullptr);
        EXPECT_EQ(l.result, r.result);
        EXPECT_EQ(l.prototype->GetDepth(), r.usedDepth);
        switch (r.entry) {
            case Entry::DibContext:
                EXPECT_EQ(l.prototype, DibContextPrototype(r.usedDepth));
                EXPECT_EQ(l.prototype->implementation->GetType(), SURFACE_TYPE_DIBDC);
                break;
            case Entry::DibSection:
                EXPECT_EQ(l.prototype, DibSectionPrototype(r.usedDepth));
                EXPECT_EQ(l.prototype->implementation->GetType(), SURFACE_TYPE_DIBSECTION);
                break;
            case Entry::Driver: {
                int base = r.driverCode == 5 ? 9 : 13;
                EXPECT_EQ(l.prototype->implementation->GetType(), base + r.type - 4);
                EXPECT_EQ(l.prototype->GetWidth(), 0) << "a prototype holds no pixels";
                break;
            }
        }
    }
}

// Each scenario runs in a folder of its own; say plainly when the folder is not the expected one.
inline void RequireDriverFiles(bool driver8, bool driver9) {
    ASSERT_EQ(BesideProgram(kDriver8), driver8) << ProgramFolder() << ": run through ctest (win32.drivers.*)";
    ASSERT_EQ(BesideProgram(kDriver9), driver9) << ProgramFolder() << ": run through ctest (win32.drivers.*)";
}

}  // namespace scenario
