// The inflate pass on outside data: from a memory stream into a fixed block, into a growable
// block (bounded by the input size times deflate's largest ratio) and through the bounded form.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "files/compress_bounded.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 14)) return 0;
    const int n = static_cast<int>(size);
    // The first byte chooses how much of the rest counts as source (to reach the size checks).
    int claimed = n > 0 ? (data[0] < 8 ? n + data[0] - 4 : n) : 0;

    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(data), n);
    std::vector<uint8_t> room(1 << 16);
    COutputMemFile fixed;
    fixed.AttachMemory(room.data(), static_cast<int>(room.size()));
    DecompressStream(&fixed, &in, claimed);

    in.Seek(0, 0);
    COutputMemFile growable;
    StreamStatus status = DecompressStream(&growable, &in, -1);
    if (status == 0 && static_cast<long long>(growable.GetLength()) > 1032ll * n + 64) __builtin_trap();

    in.Seek(0, 0);
    int produced = 0;
    orv::files::DecompressStreamToMemory(room.data(), 4096, &in, n, &produced);
    if (produced > 4096) __builtin_trap();
    return 0;
}
