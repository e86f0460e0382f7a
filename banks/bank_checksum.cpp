// The 16-bit checksum that lets the banks find duplicate items quickly.
#include "banks/bank.h"

namespace orv {

uint16_t BankChecksum(const void* data, size_t size) { return BankChecksumContinue(0, data, size); }

uint16_t BankChecksumContinue(uint16_t s, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        uint16_t sum = static_cast<uint16_t>(s + bytes[i]);
        // Rotates left by one bit, so the order of the bytes counts as well as their sum: 0x8001
        // becomes 0x0003.
        s = static_cast<uint16_t>((sum << 1) | (sum >> 15));
    }
    return s;
}

uint32_t ImageItemChecksum(const ImageItem* item) {
    // The common header is left out, so the reference count and the stored checksum cannot change
    // the result.
    const auto* start = reinterpret_cast<const uint8_t*>(item) + sizeof(BankItemHeader);
    return BankChecksum(start, sizeof(ImageItem) - sizeof(BankItemHeader) + item->bank.dataSize);
}

}  // namespace orv
