// The memory output stream driven by outside data: writes, seeks and typed writes into a
// growable and a fixed block, checked against a plain model of the bytes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "orvane/streams.h"

// The model follows the growable stream only; the fixed one gets similar calls but is held just to
// its 512 bytes. Lengths and positions are compared after every operation, contents once at the
// end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> room(512);
    COutputMemFile growable, fixed;
    growable.Allocate(data && size ? data[0] % 64 : 0);
    fixed.AttachMemory(room.data(), static_cast<int>(room.size()));
    std::vector<uint8_t> model;
    size_t modelAt = 0;
    for (size_t i = 1; i + 3 <= size; i += 3) {
        const int arg = static_cast<int16_t>(data[i + 1] | (data[i + 2] << 8));
        // Up to 1023 bytes, so one write can exceed the whole fixed block.
        const int n = arg & 0x3FF;
        switch (data[i] % 4) {
            case 0: {
                std::vector<uint8_t> bytes(n, data[i + 1]);
                // The model moves only on success, so a failed write that changed the length or
                // position would trap below.
                if (growable.Write(bytes.data(), n) == 0) {
                    // Grows only: 3 bytes written at 4 in a model of 10 leave it at 10.
                    if (model.size() < modelAt + n) model.resize(modelAt + n);
                    if (n > 0) memcpy(model.data() + modelAt, bytes.data(), n);
                    modelAt += n;
                }
                fixed.Write(bytes.data(), n);
                break;
            }
            case 1:
                // The model adopts the position Seek returns, so only its agreement with
                // GetPosition is checked.
                modelAt = growable.Seek(arg, data[i + 1] % 3);
                fixed.Seek(arg, data[i + 1] % 3);
                break;
            case 2: {
                // The multiplication spreads small arguments over all four bytes: 1 gives 9E 37 79
                // B1, which shows up a wrong byte order.
                const uint32_t v = static_cast<uint32_t>(arg) * 2654435761u;
                if (growable.WriteUInt32BE(v) == 0) {
                    const uint8_t be[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
                    if (model.size() < modelAt + 4) model.resize(modelAt + 4);
                    memcpy(model.data() + modelAt, be, 4);
                    modelAt += 4;
                }
                fixed.WriteUInt16(static_cast<uint16_t>(v));
                break;
            }
            default:
                growable.Seek(0, 2);
                modelAt = model.size();
                break;
        }
        if (growable.GetLength() != static_cast<int>(model.size()) ||
            growable.GetPosition() != static_cast<int>(modelAt) || growable.capacity < growable.GetLength() ||
            fixed.GetLength() > 512)
            __builtin_trap();
    }
    if (!model.empty() && memcmp(growable.base, model.data(), model.size()) != 0) __builtin_trap();
    // The detached block belongs to the caller, who releases it with free.
    free(growable.DetachBuffer());
    return 0;
}
