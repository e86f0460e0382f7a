// The memory input stream's readers driven by outside data: the first part of the input is a
// program of operations, the rest the stream's block.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "orvane/streams.h"

namespace {

// Joins two program bytes, low byte first, into a signed 16-bit value, so FF FF gives -1 and
// offsets and counts can be negative.
int Arg(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Each operation takes three bytes: a selector and a two-byte argument. Results of the reads are
// ignored, since failing calls are expected; what counts is the stream's state after each one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t programSize = data[0] % 64 * 3;
    // A program longer than the input is cut to whole operations. With 9 bytes and a first byte of
    // 10, the 30 wanted become 6, leaving 2 for the block.
    if (programSize + 1 > size) programSize = (size - 1) / 3 * 3;
    const uint8_t* program = data + 1;
    // The block is a copy of its own, so that reads past it are seen by the sanitizer.
    std::vector<uint8_t> block(data + 1 + programSize, data + size);
    CInputMemFile in;
    in.AttachMemory(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()));

    // Larger than the biggest request, 32767 bytes, so an overrun here is the stream's doing.
    std::vector<uint8_t> out(70000);
    for (size_t i = 0; i + 3 <= programSize; i += 3) {
        const int arg = Arg(program + i + 1);
        // Clears the sign for calls that get no negative count here: -1 becomes 32767.
        const int count = arg & 0x7FFF;
        int got = 0;
        uint8_t u8;
        uint16_t u16;
        uint32_t u32;
        int32_t i32;
        switch (program[i] % 16) {
            case 0:
                in.Read(out.data(), count);
                break;
            case 1:
                in.ReadCounted(out.data(), arg, &got);
                break;
            case 2:
                in.ReadByte(&u8);
                break;
            case 3:
                in.ReadUInt16(&u16);
                in.ReadUInt16BE(&u16);
                break;
            case 4:
                in.ReadUInt32(&u32);
                in.ReadUInt32BE(&u32);
                break;
            case 5:
                in.ReadInt32(&i32);
                in.ReadInt32BE(&i32);
                break;
            case 6:
                in.ReadUInt16Array(reinterpret_cast<uint16_t*>(out.data()), count / 2);
                break;
            case 7:
                in.ReadUInt32ArrayBE(reinterpret_cast<uint32_t*>(out.data()), count / 4);
                break;
            case 8:
                in.ReadInt32ArrayBE(reinterpret_cast<int32_t*>(out.data()), count / 4);
                break;
            case 9:
                in.ReadUInt16ArrayBE(reinterpret_cast<uint16_t*>(out.data()), count / 2);
                break;
            case 10:
                // The origin comes from the argument's own low byte, so it is tied to the offset,
                // and 3 lies outside the origins 0 to 2 used elsewhere. The fixed origins of cases
                // 12 and 13 lift that tie.
                in.Seek(arg, program[i + 1] % 4);
                break;
            case 11: {
                void* p = in.ReadBlock(arg);
                if (p) {
                    // A block points into the stream's memory, entirely.
                    volatile uint8_t first = static_cast<uint8_t*>(p)[0], last = static_cast<uint8_t*>(p)[arg - 1];
                    (void)first;
                    (void)last;
                }
                // Reached with null too, when ReadBlock gave no block.
                in.FreeBlock(p);
                break;
            }
            case 12:
                in.Seek(arg, 1);
                break;
            case 13:
                in.Seek(arg, 2);
                break;
            default:
                in.ReadCounted(out.data(), count, &got);
                break;
        }
        // Holds after failed operations as well: the position stays within the block and reading
        // never changes the length.
        if (in.GetPosition() < 0 || in.GetPosition() > in.GetLength() ||
            in.GetLength() != static_cast<int>(block.size()))
            __builtin_trap();
    }
    return 0;
}
