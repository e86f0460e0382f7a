// The stream classes as separately built code sees them: slot order of both virtual tables,
// field offsets, the exported tables at the live objects' table pointers, and calls through
// raw slots.
#include <gtest/gtest.h>

#include "vtable_slot.h"
#include <stddef.h>
#include <string.h>

#include "orvane/streams.h"

namespace {

// Takes a pointer to a virtual member and returns its table index as an int. The pointer's type is
// deduced because the members all have different signatures.
template <typename F>
int Slot(F f) {
    return orv_test::SlotOf(f);
}

// A virtual function appended after the last one lands in the slot that equals the count.
struct InputProbe : CInputFile {
    // Declared without a body: only a member pointer to it is taken and no probe object is ever
    // made, so nothing needs the function or the probe's own table.
    virtual void Appended();
};
struct OutputProbe : COutputFile {
    virtual void Appended();
};

// Slots 6 to 9, 11 to 14 and 16 are not named here. The pinned entries around them fix how many
// functions lie between, but not their order among themselves.
TEST(StreamLayout, InputTableSlotsAreInTheirFixedOrder) {
    EXPECT_EQ(Slot(&CInputFile::DeletingDestructor), 0);
    EXPECT_EQ(Slot(&CInputFile::Delete), 1);
    EXPECT_EQ(Slot(&CInputFile::ReadCounted), 2);
    EXPECT_EQ(Slot(&CInputFile::Read), 3);
    EXPECT_EQ(Slot(&CInputFile::ReadByte), 4);
    EXPECT_EQ(Slot(&CInputFile::ReadUInt16), 5);
    EXPECT_EQ(Slot(&CInputFile::ReadInt32BE), 10);
    EXPECT_EQ(Slot(&CInputFile::ReadUInt32ArrayBE), 15);
    EXPECT_EQ(Slot(&CInputFile::GetPosition), 17);
    EXPECT_EQ(Slot(&CInputFile::GetLength), 18);
    EXPECT_EQ(Slot(&CInputFile::Seek), 19);
    EXPECT_EQ(Slot(&CInputFile::Attach), 20);
    EXPECT_EQ(Slot(&CInputFile::Detach), 21);
    EXPECT_EQ(Slot(&CInputFile::ReadBlock), 22);
    EXPECT_EQ(Slot(&CInputFile::FreeBlock), 23);
    EXPECT_EQ(Slot(&CInputFile::GetFileName), 24);
    EXPECT_EQ(Slot(&CInputFile::GetFileNameW), 25);
    // Slot 26 means exactly 26 entries, 0 to 25. A virtual function added to or removed from the
    // base shifts this number even where no named slot moves.
    EXPECT_EQ(Slot(&InputProbe::Appended), 26);
    // The derived classes add nothing to the table.
    EXPECT_EQ(Slot(&CInputMemFile::ReadBlock), 22);
    EXPECT_EQ(Slot(&CInputBufFile::GetFileNameW), 25);
}

// All eight slots are named. GetLength comes before GetPosition here, while the input table has
// them the other way round, so slot numbers cannot be carried over from one table to the other.
TEST(StreamLayout, OutputTableSlotsAreInTheirFixedOrder) {
    EXPECT_EQ(Slot(&COutputFile::DeletingDestructor), 0);
    EXPECT_EQ(Slot(&COutputFile::Write), 1);
    EXPECT_EQ(Slot(&COutputFile::Flush), 2);
    EXPECT_EQ(Slot(&COutputFile::GetLength), 3);
    EXPECT_EQ(Slot(&COutputFile::GetPosition), 4);
    EXPECT_EQ(Slot(&COutputFile::Seek), 5);
    EXPECT_EQ(Slot(&COutputFile::GetFileName), 6);
    EXPECT_EQ(Slot(&COutputFile::GetFileNameW), 7);
    EXPECT_EQ(Slot(&OutputProbe::Appended), 8);
    EXPECT_EQ(Slot(&COutputMemFile::GetFileNameW), 7);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// These offsets hold for 4-byte pointers only: the table pointer takes bytes 0 to 3, so the first
// field starts at 4, and ten words make 40. A field added, moved or widened stops the build here.
static_assert(offsetof(CInputBufFile, handle) == 4 && offsetof(CInputBufFile, position) == 8 &&
              offsetof(CInputBufFile, buffer) == 12 && offsetof(CInputBufFile, readPointer) == 16 &&
              offsetof(CInputBufFile, available) == 20 && offsetof(CInputBufFile, nameW) == 24 &&
              offsetof(CInputBufFile, nameA) == 28 && offsetof(CInputBufFile, rangeStart) == 32 &&
              offsetof(CInputBufFile, rangeLength) == 36 && sizeof(CInputBufFile) == 40);
static_assert(offsetof(CInputMemFile, base) == 4 && offsetof(CInputMemFile, owned) == 20 &&
              sizeof(CInputMemFile) == 24);
// The wide name follows the handle directly in this class, while CInputBufFile keeps it at 24, so
// the two buffered classes share no common field layout beyond the handle.
static_assert(offsetof(COutputBufFile, handle) == 4 && offsetof(COutputBufFile, nameW) == 8 &&
              offsetof(COutputBufFile, pending) == 20 && offsetof(COutputBufFile, buffering) == 28 &&
              offsetof(COutputBufFile, nameA) == 32 && sizeof(COutputBufFile) == 36);
static_assert(offsetof(COutputMemFile, base) == 4 && offsetof(COutputMemFile, size) == 16 &&
              offsetof(COutputMemFile, growable) == 24 && sizeof(COutputMemFile) == 28);
// The abstract classes hold the table pointer and nothing else. A field added to either would push
// the fields of its derived classes away from offset 4.
static_assert(sizeof(CInputFile) == 4 && sizeof(COutputFile) == 4);
#pragma GCC diagnostic pop

// Reads the first word of an object, where this ABI keeps the table pointer. Copying the bytes
// avoids reading the object through an unrelated pointer type.
const void* TableOf(const void* object) {
    const void* table;
    memcpy(&table, object, sizeof table);
    return table;
}

#if defined(_WIN32)
// Member functions on 32-bit Windows take the object in a register. A raw call without this
// attribute would pass it on the stack and the callee would work on a wrong object.
#define MEMBER_CC __attribute__((thiscall))
// An asm label is used literally, so the underscore that 32-bit Windows puts before C and C++
// symbols has to be written out.
#define ORV_SYMBOL(s) "_" s
#else
#define MEMBER_CC
#define ORV_SYMBOL(s) s
#endif

// The constructors of the abstract classes, called on raw storage as a derived class would.
extern "C" void MEMBER_CC ConstructInputFile(void* self) __asm__(ORV_SYMBOL("_ZN10CInputFileC1Ev"));
// The label is the mangled constructor name, in which 11 is the length of the class name. Renaming
// the class means changing both.
extern "C" void MEMBER_CC ConstructOutputFile(void* self) __asm__(ORV_SYMBOL("_ZN11COutputFileC1Ev"));

TEST(StreamLayout, ExportedTablesAreTheTablesOfLiveObjects) {
    // One pointer's worth of aligned storage is enough because the abstract classes have no
    // fields. The second constructor simply overwrites the table pointer left by the first.
    alignas(void*) unsigned char raw[sizeof(void*)];
    ConstructInputFile(raw);
    EXPECT_EQ(TableOf(raw), _vtbl_CInputFile);
    ConstructOutputFile(raw);
    EXPECT_EQ(TableOf(raw), _vtbl_COutputFile);

    CInputMemFile inMem;
    EXPECT_EQ(TableOf(&inMem), _vtbl_CInputMemFile);
    COutputMemFile outMem;
    EXPECT_EQ(TableOf(&outMem), _vtbl_COutputMemFile);
#if defined(_WIN32)
    CInputBufFile inBuf;
    EXPECT_EQ(TableOf(&inBuf), _vtbl_CInputBufFile);
    COutputBufFile outBuf;
    EXPECT_EQ(TableOf(&outBuf), _vtbl_COutputBufFile);
#endif
    // The base table shares the base bodies with the derived ones.
    EXPECT_EQ(_vtbl_CInputFile[5], _vtbl_CInputMemFile[5]);
    // Slot 3 is Read, which the memory stream implements itself, while slot 5, ReadUInt16, is
    // inherited unchanged.
    EXPECT_NE(_vtbl_CInputFile[3], _vtbl_CInputMemFile[3]);
}

TEST(StreamLayout, RawSlotsReachTheOperationsTheirPlaceNames) {
    // The object is spelled out as the first parameter, since a plain function pointer has no
    // implicit one.
    typedef int(MEMBER_CC * IntOp)(void*);
    typedef StreamStatus(MEMBER_CC * ReadOp)(void*, void*, int);
    typedef int(MEMBER_CC * SeekOp)(void*, int, int);
    typedef StreamStatus(MEMBER_CC * WriteOp)(void*, const void*, int);
    uint8_t data[5] = {1, 2, 3, 4, 5}, got[2] = {0, 0};
    CInputMemFile in;
    in.AttachMemory(data, 5);
    const void* const* table = static_cast<const void* const*>(TableOf(&in));
    EXPECT_EQ(reinterpret_cast<ReadOp>(table[3])(&in, got, 2), 0u);
    EXPECT_EQ(got[1], 2);
    EXPECT_EQ(reinterpret_cast<IntOp>(table[17])(&in), 2);
    EXPECT_EQ(reinterpret_cast<IntOp>(table[18])(&in), 5);
    // Mode 2 counts from the end: 5 - 1 = 4.
    EXPECT_EQ(reinterpret_cast<SeekOp>(table[19])(&in, -1, 2), 4);

    COutputMemFile out;
    const void* const* outTable = static_cast<const void* const*>(TableOf(&out));
    EXPECT_EQ(reinterpret_cast<WriteOp>(outTable[1])(&out, data, 5), 0u);
    EXPECT_EQ(reinterpret_cast<IntOp>(outTable[3])(&out), 5);
    // After the write both length and position are 5. Moving to 1 is what tells slot 4 from slot
    // 3: swapped entries would return 5 below.
    EXPECT_EQ(reinterpret_cast<SeekOp>(outTable[5])(&out, 1, 0), 1);
    EXPECT_EQ(reinterpret_cast<IntOp>(outTable[4])(&out), 1);
}

}  // namespace
