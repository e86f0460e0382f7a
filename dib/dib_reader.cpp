#include "dib/dib_reader.h"

#include <stdlib.h>
#include <string.h>

#include "dib/dib_layout.h"
#include "surface/surface_size.h"

namespace orv {

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

inline uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

uint32_t MemoryByteSource::Read(void* destination, uint32_t bytes) {
    if (bytes > left_) {
        if (left_) memcpy(destination, data_, left_);
        data_ += left_;
        left_ = 0;
        return STREAM_ERR_EOF;
    }
    if (bytes) memcpy(destination, data_, bytes);
    data_ += bytes;
    left_ -= bytes;
    return 0;
}

uint32_t MemoryByteSource::Skip(uint32_t bytes) {
    if (bytes > left_) {
        data_ += left_;
        left_ = 0;
        return STREAM_ERR_EOF;
    }
    data_ += bytes;
    left_ -= bytes;
    return 0;
}

uint32_t ReadPackedDib(DibByteSource& source, int size, uint8_t** out, size_t* bytes) {
    *out = nullptr;
    *bytes = 0;
    // The header as it is kept in memory, with room for the masks behind it.
    uint8_t head[kInfoHeaderBytes + 12] = {};
    uint8_t first[kFileHeaderBytes];
    if (uint32_t status = source.Read(first, kFileHeaderBytes)) return status;

    const bool fileHeader = first[0] == 'B' && first[1] == 'M';
    uint64_t consumed;
    uint32_t pixelsAt = 0;  // from the file header; 0 when not given
    if (fileHeader) {
        pixelsAt = Le32(first + 10);
        if (uint32_t status = source.Read(head, kInfoHeaderBytes)) return status;
        consumed = kFileHeaderBytes + kInfoHeaderBytes;
    } else {
        if (Le32(first) != kInfoHeaderBytes) return SURFACE_ERR_NO_DC;
        memcpy(head, first, kFileHeaderBytes);
        if (uint32_t status = source.Read(head + kFileHeaderBytes, kInfoHeaderBytes - kFileHeaderBytes))
            return status;
        consumed = kInfoHeaderBytes;
    }
    BITMAPINFOHEADER header;
    memcpy(&header, head, sizeof header);
    if (header.biSize != kInfoHeaderBytes) return SURFACE_ERR_NO_DC;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return SURFACE_ERR_NO_DC;
    uint32_t headBytes = kInfoHeaderBytes;
    if (header.biCompression == BI_BITFIELDS) {
        // Masks only where a surface format has them; anything else is refused before reading.
        if (header.biBitCount != 16 && header.biBitCount != 32) return SURFACE_ERR_NO_DC;
        if (uint32_t status = source.Read(head + kInfoHeaderBytes, 12)) return status;
        headBytes += 12;
        consumed += 12;
    }

    // The header and masks are all there is yet; the table and rows are bounded below.
    DibLayout d;
    if (!ReadDibLayout(reinterpret_cast<const BITMAPINFOHEADER*>(head), kUnknownExtent, DibTable::kColoursUsed, true,
                       false, &d))
        return SURFACE_ERR_NO_DC;

    // File offsets from where the bitmap starts.
    const uint64_t before = fileHeader ? kFileHeaderBytes : 0;
    uint32_t colours = d.colourCount;
    uint64_t tableEnd = before + d.tableOffset + 4ull * colours;
    uint64_t gap = 0;
    if (pixelsAt != 0) {
        // The pixel offset is where the rows are: a colour table cannot reach past it, and
        // whatever lies between the two is skipped.
        if (pixelsAt < before + d.tableOffset) return SURFACE_ERR_NO_DC;
        if (pixelsAt < tableEnd) {
            colours = static_cast<uint32_t>((pixelsAt - before - d.tableOffset) / 4);
            if (d.bits <= 8 && colours == 0) return SURFACE_ERR_NO_DC;
            tableEnd = before + d.tableOffset + 4ull * colours;
        }
        gap = pixelsAt - tableEnd;
    }
    const uint64_t needed = tableEnd + gap + d.imageBytes;
    if (size > 0 && needed > static_cast<uint64_t>(size)) return SURFACE_ERR_NO_DC;
    const int64_t left = source.Remaining();
    if (left >= 0 && needed - consumed > static_cast<uint64_t>(left)) return STREAM_ERR_EOF;

    const uint64_t packedBytes = d.tableOffset + 4ull * colours + d.imageBytes;
    if (!FitsAllocation(static_cast<int64_t>(packedBytes))) return SURFACE_ERR_NO_DC;
    auto* packed = static_cast<uint8_t*>(malloc(static_cast<size_t>(packedBytes)));
    if (!packed) return SURFACE_ERR_NOMEM;
    // The copy names exactly the colours it carries, so the rows follow them.
    header.biClrUsed = d.bits <= 8 ? colours : 0;
    memcpy(packed, &header, sizeof header);
    if (headBytes > kInfoHeaderBytes) memcpy(packed + kInfoHeaderBytes, head + kInfoHeaderBytes, 12);

    uint32_t status = source.Read(packed + d.tableOffset, 4 * colours);
    if (!status && gap) status = source.Skip(static_cast<uint32_t>(gap));
    if (!status) status = source.Read(packed + d.tableOffset + 4 * colours, d.imageBytes);
    if (status) {
        free(packed);
        return status;
    }
    *out = packed;
    *bytes = static_cast<size_t>(packedBytes);
    return 0;
}

}  // namespace orv
