// The filter classes as separately built plug-ins and callers see them: the slot order of the
// virtual tables, the field offsets, the exported tables at the live objects' table pointers,
// and the bodies that one ordinal serves for two classes.
#include <gtest/gtest.h>

#include "vtable_slot.h"
#include <stddef.h>
#include <string.h>

#include "orvane/filters.h"

namespace {

// Hands a pointer to member to SlotOf and returns the result as a plain int, so that it can stand
// in an array and be compared with a loop counter.
template <typename F>
int Slot(F f) {
    return orv_test::SlotOf(f);
}

// A virtual that the base does not have takes the first slot after the inherited ones, so the
// index of Appended equals the number of virtuals in the base. The function is only declared: its
// slot is all the test needs, and no FilterProbe object is made.
struct FilterProbe : CFilterImpl {
    virtual void Appended();
};
// Works for the manager as FilterProbe does for the filter: Appended marks the end of the
// inherited table.
struct ManagerProbe : CFilterMgr {
    virtual void Appended();
};

TEST(FilterLayout, FilterImplSlotsAreInTheirFixedOrder) {
    // The position in this array is the expected slot. Plug-ins built separately call by slot
    // number, so a virtual that moves here breaks them even though everything still compiles.
    const int slots[] = {
        Slot(&CFilterImpl::DeletingDestructor),
        Slot(&CFilterImpl::Release),
        Slot(&CFilterImpl::Reserved2),
        Slot(&CFilterImpl::GetID),
        Slot(&CFilterImpl::Reserved4),
        Slot(&CFilterImpl::GetSaveDepths),
        Slot(&CFilterImpl::Reserved6),
        Slot(&CFilterImpl::SetOption),
        Slot(&CFilterImpl::CanRead),
        Slot(&CFilterImpl::ReadsImages),
        Slot(&CFilterImpl::ReadsAnimations),
        Slot(&CFilterImpl::WritesImages),
        Slot(&CFilterImpl::WritesAnimations),
        Slot(&CFilterImpl::BeginRead),
        Slot(&CFilterImpl::ReadFrame),
        Slot(&CFilterImpl::SaveImage),
        Slot(&CFilterImpl::EndRead),
        Slot(&CFilterImpl::EndWrite),
        Slot(&CFilterImpl::GetWidth),
        Slot(&CFilterImpl::GetHeight),
        Slot(&CFilterImpl::GetLineSize),
        Slot(&CFilterImpl::GetDepth),
        Slot(&CFilterImpl::GetImageSize),
        Slot(&CFilterImpl::GetPalette),
        Slot(&CFilterImpl::GetTransparentColor),
        Slot(&CFilterImpl::HasAlpha),
        Slot(&CFilterImpl::SetOutputFormat),
        Slot(&CFilterImpl::IsAnimation),
        Slot(&CFilterImpl::GetFrameCount),
        Slot(&CFilterImpl::GetCurrentFrame),
        Slot(&CFilterImpl::GetBounds),
        Slot(&CFilterImpl::Reserved31),
        Slot(&CFilterImpl::Reserved32),
        Slot(&CFilterImpl::Reserved33),
        Slot(&CFilterImpl::Reserved34),
        Slot(&CFilterImpl::Reserved35),
        Slot(&CFilterImpl::Reserved36),
        Slot(&CFilterImpl::Rewind),
        Slot(&CFilterImpl::BeginSave),
        Slot(&CFilterImpl::WriteFrame),
        Slot(&CFilterImpl::EndSave),
        Slot(&FilterProbe::Appended),
    };
    // The extra one is the probe's entry. This has to be an ASSERT, because the loop below is
    // bounded by the constant and would read past a shorter array.
    ASSERT_EQ(sizeof slots / sizeof slots[0], ORVANE_FILTER_IMPL_VIRTUAL_COUNT + 1u);
    // The bound is inclusive so that Appended is checked too. A virtual added at the end of the
    // base would leave all the named slots right and show up only as a probe index that is one too
    // high.
    for (int i = 0; i <= ORVANE_FILTER_IMPL_VIRTUAL_COUNT; ++i) EXPECT_EQ(slots[i], i);
}

TEST(FilterLayout, ManagerSlotsAreInTheirFixedOrderAndSharedByTheImageManager) {
    const int slots[] = {
        Slot(&CFilterMgr::DeletingDestructor),
        Slot(&CFilterMgr::LoadFiltersW),
        Slot(&CFilterMgr::LoadFilters),
        Slot(&CFilterMgr::FreeFilters),
        Slot(&CFilterMgr::Delete),
        Slot(&CFilterMgr::GetFilterCount),
        Slot(&CFilterMgr::GetFilterNameAt),
        Slot(&CFilterMgr::GetFilterPathAt),
        Slot(&CFilterMgr::GetFilterIDAt),
        Slot(&CFilterMgr::FindFilter),
        Slot(&CFilterMgr::GetFilterExtsAt),
        Slot(&CFilterMgr::GetDependenciesAt),
        Slot(&CFilterMgr::CanReadFileAt),
        Slot(&CFilterMgr::CreateFilterFor),
        Slot(&CFilterMgr::CreateFilterByID),
        Slot(&CFilterMgr::CreateFilterAt),
        Slot(&CFilterMgr::RemoveFilterAt),
        Slot(&CFilterMgr::GetFilterNameAtW),
        Slot(&CFilterMgr::GetFilterPathAtW),
        Slot(&CFilterMgr::GetFilterExtsAtW),
        Slot(&CFilterMgr::GetDependenciesAtW),
        Slot(&ManagerProbe::Appended),
    };
    ASSERT_EQ(sizeof slots / sizeof slots[0], ORVANE_FILTER_MGR_VIRTUAL_COUNT + 1u);
    for (int i = 0; i <= ORVANE_FILTER_MGR_VIRTUAL_COUNT; ++i) EXPECT_EQ(slots[i], i);
    // Overrides keep the slot of the base function, so a caller holding a CFilterMgr pointer
    // reaches the image manager's versions through the same numbers, 3 and 0.
    EXPECT_EQ(Slot(&CImageFilterMgr::FreeFilters), 3);
    EXPECT_EQ(Slot(&CImageFilterMgr::DeletingDestructor), 0);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The fields plug-ins fill, and the three whose offsets other classes' bodies rely on.
static_assert(offsetof(CFilterImpl, width) == 4 && offsetof(CFilterImpl, height) == 8 &&
              offsetof(CFilterImpl, imageDepth) == 12 && offsetof(CFilterImpl, bytesPerLine) == 16 &&
              offsetof(CFilterImpl, lineSize) == 20 && offsetof(CFilterImpl, bytesPerPixel) == 24 &&
              offsetof(CFilterImpl, alphaFlag) == 28 && offsetof(CFilterImpl, pluginReserved) == 32 &&
              offsetof(CFilterImpl, frameCount) == 44 && offsetof(CFilterImpl, currentFrame) == 48 &&
              offsetof(CFilterImpl, pluginValue34) == 52 && offsetof(CFilterImpl, pluginValue33) == 56 &&
              offsetof(CFilterImpl, sourcePalette) == 60 && offsetof(CFilterImpl, conversionNeeded) == 64 &&
              offsetof(CFilterImpl, rebuildInverse) == 68 && offsetof(CFilterImpl, outputDepth) == 72 &&
              offsetof(CFilterImpl, outputBytesPerPixel) == 76 && offsetof(CFilterImpl, targetPalette) == 80 &&
              offsetof(CFilterImpl, savedSourcePalette) == 84 && offsetof(CFilterImpl, paletteRemap) == 88 &&
              offsetof(CFilterImpl, inverseTable) == 92 && sizeof(CFilterImpl) == 96);
// A body that only loads the field at offset 12 returns imageDepth for a filter and position for a
// memory stream. One exported body can serve both classes only while these offsets agree.
static_assert(offsetof(CFilterImpl, imageDepth) == offsetof(CInputMemFile, position));
// With four-byte pointers the manager is a table pointer at 0 and the list pointer at 4, which
// makes 8 bytes. The image manager must add no field of its own.
static_assert(offsetof(CFilterMgr, list) == 4 && sizeof(CFilterMgr) == 8 && sizeof(CImageFilterMgr) == 8);
static_assert(offsetof(FilterList, count) == 4 && offsetof(FilterList, capacity) == 8);
// Here manager is at offset 0, so this class has no table pointer in front of its fields, unlike
// CFilterImpl, whose first field is at 4. The last field at 32 plus four bytes gives the size of
// 36.
static_assert(offsetof(CImageFilter, manager) == 0 && offsetof(CImageFilter, input) == 4 &&
              offsetof(CImageFilter, ownsInput) == 8 && offsetof(CImageFilter, readyToRead) == 12 &&
              offsetof(CImageFilter, output) == 16 && offsetof(CImageFilter, ownsOutput) == 20 &&
              offsetof(CImageFilter, previousFrame) == 24 && offsetof(CImageFilter, previousFrameSize) == 28 &&
              offsetof(CImageFilter, filter) == 32 && sizeof(CImageFilter) == 36);
#pragma GCC diagnostic pop

// The smallest concrete filter: every pure operation answers nothing.
struct BareFilter final : CFilterImpl {
    // Valid only for objects made with new. The tests that keep a BareFilter on the stack must not
    // call Release.
    void Release() override { delete this; }
    int GetID() override { return ORV_FILTER_ID('B', 'A', 'R', 'E'); }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile*) override { return 0; }
    int BeginRead(CInputFile*) override { return 0; }
    int ReadFrame(CInputFile*, void*, int, void*, int) override { return 0; }
};

// A new filter holds one frame and no size, depth, alpha, palette or inverse table.
TEST(FilterLayout, ConstructionSetsTheEmptyStartAndTheDefaultsAnswer) {
    BareFilter f;
    EXPECT_EQ(f.frameCount, 1);
    EXPECT_EQ(f.width | f.height | f.imageDepth | f.alphaFlag | f.pluginValue33 | f.pluginValue34, 0);
    EXPECT_EQ(f.sourcePalette, nullptr);
    EXPECT_EQ(f.inverseTable, nullptr);
    f.width = 7;
    f.height = 5;
    f.imageDepth = 24;
    f.lineSize = 21;
    f.alphaFlag = 1;
    f.currentFrame = 3;
    f.pluginValue33 = 33;
    f.pluginValue34 = 34;
    EXPECT_EQ(f.GetSaveDepths(), 0x7C);
    EXPECT_EQ(f.Reserved6(), 1);
    EXPECT_EQ(f.Reserved35(), 1);
    EXPECT_EQ(f.GetWidth(), 7);
    EXPECT_EQ(f.GetHeight(), 5);
    EXPECT_EQ(f.GetDepth(), 24);
    EXPECT_EQ(f.GetLineSize(), 21);
    EXPECT_EQ(f.GetImageSize(), 105);
    EXPECT_EQ(f.HasAlpha(), 1);
    EXPECT_EQ(f.GetAlphaFlag(), 1);
    EXPECT_EQ(f.SetAlphaFlag(0), 0);
    EXPECT_EQ(f.HasAlpha(), 0);
    EXPECT_EQ(f.GetFrameCount(), 1);
    EXPECT_EQ(f.GetCurrentFrame(), 3);
    EXPECT_EQ(f.Reserved33(), 33);
    EXPECT_EQ(f.Reserved34(99), 34);
    RECT r = {9, 9, 9, 9};
    EXPECT_EQ(f.GetBounds(&r), 5);
    EXPECT_EQ(r.left + r.top, 0);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(f.SaveImage(nullptr, nullptr, 1, 1, 24, 3, nullptr, nullptr, 0), FILTER_ERR_UNSUPPORTED);
    EXPECT_EQ(f.BeginSave(nullptr, 1, 1, 24, 0, 0, 0, 0, 0, 0), FILTER_ERR_UNSUPPORTED);
    EXPECT_EQ(f.WriteFrame(nullptr, nullptr, nullptr, 1, 1, 3, 24, 0, 0, 0, 0, 0, 0), FILTER_ERR_UNSUPPORTED);
    int colour = 5;
    EXPECT_EQ(f.GetTransparentColor(&colour), 0);
    EXPECT_EQ(f.ReadsImages() | f.ReadsAnimations() | f.WritesImages() | f.WritesAnimations() | f.IsAnimation(), 0);
    EXPECT_EQ(f.Reserved31() | f.Reserved32() | f.Reserved36(), 0);
}

TEST(FilterLayout, CopiesOwnTheirTables) {
    BareFilter a;
    ASSERT_EQ(a.InitPalette(2), 1);
    a.sourcePalette->palPalEntry[1].peRed = 200;
    a.imageDepth = 8;
    // The target has three entries and the source two. With both sides at 8 bits, SetOutputFormat
    // must build paletteRemap, which gives the copy below a further table to duplicate.
    LogPalette256 target = {0x300, 3, {}};
    target.palPalEntry[2].peGreen = 9;
    ASSERT_EQ(a.SetOutputFormat(8, target.AsLogPalette()), 0);
    // Without a remap table the comparison of the two pointers further down would prove nothing,
    // so the test stops here if there is none.
    ASSERT_NE(a.paletteRemap, nullptr);
    {
        BareFilter b;
        // The cast selects the base class assignment, the operation under test. Different pointers
        // with equal contents show a deep copy; shared pointers would be freed twice when b and a
        // are destroyed.
        static_cast<CFilterImpl&>(b) = a;
        EXPECT_NE(b.sourcePalette, a.sourcePalette);
        EXPECT_NE(b.paletteRemap, a.paletteRemap);
        EXPECT_EQ(b.sourcePalette->palPalEntry[1].peRed, 200);
        // 1028 bytes is the whole palette: two 16-bit header fields, 4 bytes, and 256 entries of 4
        // bytes each.
        EXPECT_EQ(memcmp(b.targetPalette, a.targetPalette, 1028), 0);
        // An assignment that freed its old tables before copying would read freed memory here,
        // because source and destination are the same object.
        CFilterImpl& copy = b;
        copy = copy;  // self-assignment keeps the tables
        EXPECT_EQ(b.sourcePalette->palNumEntries, 2);
    }
    // a's tables survive b's destruction.
    EXPECT_EQ(a.sourcePalette->palPalEntry[1].peRed, 200);
}

#if defined(_WIN32)
// Reads the pointer stored in the first bytes of the object, which is the table pointer for a
// class with virtuals. memcpy avoids reading the object through an unrelated type.
const void* TableOf(const void* object) {
    const void* table;
    memcpy(&table, object, sizeof table);
    return table;
}

// Member functions on this platform take the object in a register under the thiscall convention.
// With the attribute, a plain function type whose first parameter is the object can call them.
#define MEMBER_CC __attribute__((thiscall))

// The assembler name binds this declaration to the complete-object constructor of CFilterImpl. The
// class is abstract, so C++ code cannot create a plain one, but the constructor can be run on raw
// memory.
extern "C" void MEMBER_CC ConstructFilterImpl(void* self) __asm__("__ZN11CFilterImplC1Ev");
// The matching complete-object destructor. It ends the object's life without freeing its memory,
// which suits a buffer on the stack.
extern "C" void MEMBER_CC DestroyFilterImpl(void* self) __asm__("__ZN11CFilterImplD1Ev");

// MAKEINTRESOURCEA puts the number where a name pointer would go, which makes GetProcAddress look
// up by ordinal. The result is null if the library has no such ordinal.
FARPROC Ordinal(int ordinal) { return GetProcAddress(GetModuleHandleA("Orvane.dll"), MAKEINTRESOURCEA(ordinal)); }

TEST(FilterLayout, ExportedTablesAreTheTablesOfLiveObjects) {
    // A BareFilter would not do here: once its own constructor has run, its table pointer refers
    // to the derived table. Only a bare CFilterImpl keeps the base table.
    alignas(void*) unsigned char raw[sizeof(CFilterImpl)];
    ConstructFilterImpl(raw);
    EXPECT_EQ(TableOf(raw), _vtbl_CFilterImpl);
    DestroyFilterImpl(raw);
    CFilterMgr manager;
    EXPECT_EQ(TableOf(&manager), _vtbl_CFilterMgr);
    CImageFilterMgr images;
    EXPECT_EQ(TableOf(&images), _vtbl_CImageFilterMgr);
    // The image manager overrides only FreeFilters (and its destructor).
    for (int i = 1; i < ORVANE_FILTER_MGR_VIRTUAL_COUNT; ++i) {
        if (i == 3) continue;
        EXPECT_EQ(_vtbl_CFilterMgr[i], _vtbl_CImageFilterMgr[i]) << "slot " << i;
    }
    // Slot 3 is FreeFilters, and the two classes have different bodies there, so each has its own
    // ordinal.
    EXPECT_EQ(reinterpret_cast<void*>(Ordinal(455)), _vtbl_CFilterMgr[3]);
    EXPECT_EQ(reinterpret_cast<void*>(Ordinal(456)), _vtbl_CImageFilterMgr[3]);
}

TEST(FilterLayout, TableSlotsAreTheBodiesOfTheirOrdinals) {
    // Each pair ties a table slot to the exported ordinal of the same body; for example slot 15,
    // SaveImage, is ordinal 704. Only the listed slots are compared.
    const struct {
        int slot, ordinal;
    } filterSlots[] = {{2, 112},  {5, 500},  {6, 528},  {15, 704}, {20, 549}, {22, 482}, {23, 607}, {25, 880},
                       {26, 729}, {28, 538}, {29, 479}, {30, 574}, {33, 463}, {34, 514}, {38, 376}, {39, 706}};
    for (const auto& c : filterSlots)
        EXPECT_EQ(_vtbl_CFilterImpl[c.slot], reinterpret_cast<void*>(Ordinal(c.ordinal))) << "slot " << c.slot;
    // Slot 0, the destructor, and slot 4, Delete, are not in this list. The next test calls a
    // Delete by ordinal instead.
    const struct {
        int slot, ordinal;
    } managerSlots[] = {{1, 1052}, {2, 590},   {3, 455},   {5, 502},   {6, 511},  {7, 505},  {8, 506},
                        {9, 508},  {10, 504},  {11, 503},  {12, 346},  {13, 382}, {14, 381}, {15, 380},
                        {16, 689}, {17, 1046}, {18, 1045}, {19, 1044}, {20, 1043}};
    for (const auto& c : managerSlots)
        EXPECT_EQ(_vtbl_CFilterMgr[c.slot], reinterpret_cast<void*>(Ordinal(c.ordinal))) << "slot " << c.slot;
}

// Ordinals that other classes' bodies serve answer right for filter objects too.
TEST(FilterLayout, SharedOrdinalsAnswerForFilterObjects) {
    // The return type is as wide as a pointer, so one function type fits both the ordinals that
    // return an int field and the one that returns a palette pointer.
    typedef intptr_t(MEMBER_CC * FieldOp)(void*);
    BareFilter f;
    f.height = 17;
    f.imageDepth = 24;
    // Gives sourcePalette a real address. With a null palette, the check of ordinal 544 would also
    // pass for a body that just returns zero.
    ASSERT_EQ(f.InitPalette(1), 1);
    for (int ordinal : {485, 523, 559, 570}) EXPECT_EQ(reinterpret_cast<FieldOp>(Ordinal(ordinal))(&f), 24) << ordinal;
    // These load the field at offset 8, which is height in a filter.
    for (int ordinal : {518, 882, 883}) EXPECT_EQ(reinterpret_cast<FieldOp>(Ordinal(ordinal))(&f), 17) << ordinal;
    EXPECT_EQ(reinterpret_cast<FieldOp>(Ordinal(544))(&f), reinterpret_cast<intptr_t>(f.sourcePalette));
    f.alphaFlag = 1;
    EXPECT_EQ(reinterpret_cast<FieldOp>(Ordinal(358))(&f), 1);

    // Delete at 398 runs slot 0 of whatever object it is given.
    static int deleted = 0;
    // Overrides slot 0 and counts the calls, which shows that Delete goes through the object's own
    // table and not to a fixed destructor. The counter is static because a local class cannot use
    // the automatic variables of the function around it.
    struct CountedManager : CFilterMgr {
        void* DeletingDestructor(unsigned int flags) override {
            ++deleted;
            this->~CountedManager();
            // Bit 0 of the flags asks for the memory to be released as well; without it the object
            // is only destroyed.
            if (flags & 1) ::operator delete(this);
            return this;
        }
    };
    typedef void(MEMBER_CC * DeleteOp)(void*);
    reinterpret_cast<DeleteOp>(Ordinal(398))(new CountedManager);
    // A null object is accepted and leaves the count at 1.
    reinterpret_cast<DeleteOp>(Ordinal(398))(nullptr);
    EXPECT_EQ(deleted, 1);
    CFilterMgr* heap = CFilterMgr::NewFilterMgr();
    ASSERT_NE(heap, nullptr);
    // Delete ends the object along with its memory, so heap must not be used after this call.
    heap->Delete();
}
#endif

}  // namespace
