// The BMP reader and the bounded DIB import on arbitrary bytes. The first byte picks the road:
// even, a BMP file or headerless bitmap through the file reader (bounded by the input's length
// or by nothing); odd, the bytes as a packed bitmap in memory of that length (as a resource is
// imported). Whatever is accepted is imported into an empty and an 8-bit surface and read back.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "orvane/dib.h"
#include "orvane/surface.h"
#include "dib/dib_import.h"
#include "dib/dib_reader.h"

namespace {

void ReadBack(cSurfaceObject& s) {
    uint32_t sum = 0;
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) {
            OrvColour c = 0;
            s.GetPixel(x, y, &c);
            sum += c;
        }
    if (uint8_t* alpha = s.GetAlphaChannel()) sum += alpha[0];
    volatile uint32_t keep = sum;
    (void)keep;
}

void Import(const uint8_t* packed, size_t size, uint32_t flags) {
    static cSurfaceObject* indexed = nullptr;
    if (!indexed) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, 8, 0, 0);
        indexed = new cSurfaceObject;
        indexed->Create(3, 3, prototype);
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(packed);
    cSurfaceObject empty;
    if (orv::ImportDib(&empty, header, size, nullptr, flags)) ReadBack(empty);
    cSurfaceObject eight;
    eight = *indexed;
    if (orv::ImportDib(&eight, header, size, nullptr, flags)) ReadBack(eight);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cSurfaceObject::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t road = data[0];
    const uint32_t flags = (road >> 1) & (DIB_LOAD_KEEPPALETTE | DIB_LOAD_RAWPALETTE);
    ++data;
    --size;
    if (road & 1) {
        // A copy of exactly the input's length, so reading past it is caught.
        uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
        if (size) memcpy(copy, data, size);
        Import(copy, size, flags);
        free(copy);
        return 0;
    }
    orv::MemoryByteSource source(data, size);
    uint8_t* packed = nullptr;
    size_t bytes = 0;
    const int bound = (road & 0x40) ? 0 : static_cast<int>(size);
    if (orv::ReadPackedDib(source, bound, &packed, &bytes) == 0) Import(packed, bytes, flags);
    free(packed);
    return 0;
}
