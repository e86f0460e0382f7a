// Loading and saving where the library converts between surfaces: saving at a depth other than
// the surface's, and loading into a surface whose pixels only a copy can reach.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <vector>

#include "filter_test_util.h"
#include "filters/plugins/tiny_format.h"
#include "image_test_util.h"
#include "orvane/filters.h"
#include "orvane/wide.h"

namespace {

using namespace filter_test;
using namespace image_test;

const int kTiny = ORV_FILTER_ID('T', 'I', 'N', 'Y');
const int kTiny24 = ORV_FILTER_ID('T', 'I', '2', '4');

// A new fixture is built for each test, so no test sees the filters or files of another. The
// members are destroyed in reverse order, the scratch directory before the manager.
class ImageConversion : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitWideApi(), 1);
        manager.LoadImageFiltersW(ImageDirectory().c_str(), 0);
        // A fatal failure in SetUp skips the test body, so the tests can rely on the plug-ins
        // being loaded.
        ASSERT_EQ(manager.GetFilterCount(), 5);
    }
    tiny::Header HeaderOf(const std::wstring& name) {
        std::vector<unsigned char> bytes = ReadWholeFile(name);
        tiny::Header h = {};
        // A file too short for a header leaves h all zero, so a missing file shows up as wrong
        // fields in the caller's checks.
        if (bytes.size() >= sizeof h) memcpy(&h, bytes.data(), sizeof h);
        return h;
    }
    CImageFilterMgr manager;
    ScratchDirectory dir{L"orvane image conversion "};
};

// Each pixel's colour as the surface shows it.
std::vector<OrvColour> Colours(cSurfaceObject* s) {
    std::vector<OrvColour> out;
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x) {
            OrvColour c = 0;
            s->GetPixel(x, y, &c);
            // The mask leaves the low 24 bits, so surfaces of different depths compare by colour
            // alone, row by row from the top.
            out.push_back(c & 0xFFFFFF);
        }
    return out;
}

TEST_F(ImageConversion, SurfacesAreSavedAtTheDepthTheWriterTakes) {
    // Without alpha, kTiny gets 24 bits even from a 32-bit surface; with alpha it gets 32, even
    // from an 8-bit one. kTiny24 gets 24 either way, and the alpha plane is stored beside the
    // pixels.
    const struct {
        int depth;
        bool alpha;
        int filter, savedDepth;
    } cases[] = {
        {15, false, kTiny, 24}, {16, false, kTiny, 24},  {32, false, kTiny, 24},  {8, true, kTiny, 32},
        {24, true, kTiny, 32},  {32, true, kTiny24, 24}, {15, true, kTiny24, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << (c.alpha ? " with alpha" : ""));
        cSurfaceObject s;
        MakePatterned(&s, 37, 5, c.depth, c.depth);
        if (c.alpha) FillAlpha(&s);
        std::wstring name = dir.File(L"converted.tny");
        ASSERT_EQ(SaveSurfaceW(&manager, name.c_str(), &s, c.filter), 1);
        tiny::Header h = HeaderOf(name);
        EXPECT_EQ(h.depth, c.savedDepth);
        EXPECT_EQ(h.flags, c.alpha ? tiny::kFlagAlpha : 0u) << "the alpha plane goes with the copy";
        cSurfaceObject loaded;
        ASSERT_EQ(LoadImageFileW(&manager, name.c_str(), &loaded, nullptr, 0), 1);
        EXPECT_EQ(loaded.GetDepth(), c.savedDepth);
        // The pixel bytes of two depths differ in layout, so the colours are compared instead.
        EXPECT_EQ(Colours(&loaded), Colours(&s));
        if (c.alpha) {
            EXPECT_EQ(AlphaBytes(&loaded), AlphaBytes(&s));
        }
    }
}

// A stand-in for a driver surface of kind 6, whose pixels only CopyFromDriver reaches: a base
// implementation made by the library whose table is a copy of the library's with five slots
// replaced (callers cannot derive from the implementation class itself).
#define MEMBER_CC __attribute__((thiscall))

// The assembler names bind these plain functions to the library's complete-object constructor and
// destructor. With thiscall the pointer travels as this does, so they can run on raw memory.
extern "C" void MEMBER_CC ConstructImplementation(void*) __asm__("__ZN22cSurfaceImplementationC1Ev");
extern "C" void MEMBER_CC DestroyImplementation(void*) __asm__("__ZN22cSurfaceImplementationD1Ev");

template <typename F>
int Slot(F f) {
    // In this ABI a pointer to a virtual member function is two words, the first being 1 plus the
    // byte offset in the table. With 4-byte pointers a first word of 13 gives (13 - 1) / 4 = slot
    // 3.
    ptrdiff_t words[2];
    memcpy(words, &f, sizeof words);
    return static_cast<int>((words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

// One entry per DriverCopy call. It is global because the replaced table functions have no other
// place to report to, so a test clears it before use.
std::vector<std::vector<uint8_t>> g_driverCopies;

void* MEMBER_CC DriverDelete(void* self, unsigned flags) {
    DestroyImplementation(self);
    // Bit 0 of flags asks for the memory to be freed as well, matching the operator new in
    // NewDriverOnlySurface.
    if (flags & 1) ::operator delete(self);
    return self;
}
void* MEMBER_CC DriverCreateSimilar(void*, int, int) { return nullptr; }
int MEMBER_CC DriverType(void*) { return 15; }
// Refusing the lock leaves DriverCopy as the way to deliver pixels.
BOOL MEMBER_CC DriverLock(void*) { return 0; }
BOOL MEMBER_CC DriverCopy(void*, cSurfaceImplementation* other) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < other->height; ++y) {
        const uint8_t* row = other->firstRow + y * other->rowStep;
        // Row padding is left out: a row of 9 pixels at 3 bytes adds 27 bytes, whatever rowStep
        // is. Stepping from firstRow also works when rowStep is negative.
        pixels.insert(pixels.end(), row, row + other->width * other->bytesPerPixel);
    }
    g_driverCopies.push_back(pixels);
    return 1;
}

cSurfaceImplementation* NewDriverOnlySurface(int w, int h) {
    // Static, because each surface made here keeps a pointer to the table after the function
    // returns.
    static void* table[ORVANE_SURFACE_VIRTUAL_COUNT];
    memcpy(table, _vtbl_cSurfaceImplementation, sizeof table);
    table[0] = reinterpret_cast<void*>(DriverDelete);
    table[Slot(&cSurfaceImplementation::CreateSimilar)] = reinterpret_cast<void*>(DriverCreateSimilar);
    table[Slot(&cSurfaceImplementation::GetType)] = reinterpret_cast<void*>(DriverType);
    table[Slot(&cSurfaceImplementation::Lock)] = reinterpret_cast<void*>(DriverLock);
    table[Slot(&cSurfaceImplementation::CopyFromDriver)] = reinterpret_cast<void*>(DriverCopy);
    void* raw = ::operator new(sizeof(cSurfaceImplementation));
    ConstructImplementation(raw);
    void* vptr = table;
    // The constructor stores the library's table pointer in the first word, so the replacement has
    // to come after it.
    memcpy(raw, &vptr, sizeof vptr);
    auto* s = static_cast<cSurfaceImplementation*>(raw);
    // The fields are set by hand and have to agree with each other: 24 bits, the 24-bit format and
    // 3 bytes per pixel. No pixel memory is attached.
    s->width = s->clipRight = w;
    s->height = s->clipBottom = h;
    s->depth = 24;
    s->formatIndex = ORV_FORMAT_24;
    s->bytesPerPixel = 3;
    return s;
}

TEST_F(ImageConversion, SurfacesWithoutWritablePixelsAreReadThroughAMemorySurface) {
    cSurfaceObject picture;
    // The size and depth match those of the driver surface below, so the load has no reason to
    // replace its implementation.
    MakePatterned(&picture, 9, 4, 24);
    std::wstring name = dir.File(L"driver.tny");
    picture.SetTransparentColour(ORV_RGB(9, 8, 7));
    ASSERT_EQ(SaveSurfaceW(&manager, name.c_str(), &picture, kTiny), 1);

    cSurfaceImplementation* driver = NewDriverOnlySurface(9, 4);
    cSurfaceObject target;
    cSurfaceObject::SetImplementation(&target, driver);
    ASSERT_EQ(target.GetSurfaceKind(), 6);
    g_driverCopies.clear();
    ASSERT_EQ(LoadImageFileW(&manager, name.c_str(), &target, nullptr, 0), 1);
    ASSERT_EQ(target.implementation, driver) << "same size and depth: the surface stays";
    // Exactly one copy shows that the whole picture arrived in one step, not row by row.
    ASSERT_EQ(g_driverCopies.size(), 1u);
    EXPECT_EQ(g_driverCopies[0], PixelBytes(&picture));
    EXPECT_EQ(target.GetTransparentColour(), ORV_RGB(9, 8, 7));
}

}  // namespace
