// The bank container: six tables of reference-counted items in an application, addressed by
// table number and a 1-based handle. Image, mask, cache and font banks are built on it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/banks.h"
#include "orvane/window.h"

namespace orv {

constexpr int kBankTableCount = 6;
constexpr int kBankInitialSlots = 256;
// Item flag: zero the whole item, data included, before filling the header.
constexpr int kBankZeroItem = 0x40;

// The table of a number, null when it does not exist or the number is out of range.
BankTable* BankTableOf(AppContext* app, int table);

// New handle (the lowest free one), 0 on failure. With a source, header size + data size bytes
// are copied from it; the size fields and a reference count of 1 are then written.
int BankAdd(AppContext* app, int table, int headerSize, int dataSize, int flags, const void* source);
// Stores a new item at the handle; an item already there is freed and its reference count is
// carried over (0 when the slot was empty). The handle, or 0 on failure (the old item stays).
int BankSetAt(AppContext* app, int table, int handle, int headerSize, int dataSize, int flags, const void* source);
// Remaining references; -1 for a bad table or handle, 0 when the slot was empty.
int BankRelease(AppContext* app, int table, int handle);
int BankAddRef(AppContext* app, int table, int handle);
// Handle of another item with the same contents, 0 if none.
int BankFindDuplicate(AppContext* app, int table, const BankItemHeader* item);
// After a new item is complete: when a duplicate exists, it gains a reference, the new item is
// released and the duplicate's handle returned; otherwise the new handle.
int BankShare(AppContext* app, int table, int handle);

// The library-wide count raised by BankLockTable.
int BankLockCount();

uint16_t BankChecksum(const void* data, size_t size);
// The checksum of blocks one after another: s is the value after the blocks before.
uint16_t BankChecksumContinue(uint16_t s, const void* data, size_t size);
// The checksum of an image item: the 40 bytes after the common header and the data.
uint32_t ImageItemChecksum(const ImageItem* item);

}  // namespace orv
