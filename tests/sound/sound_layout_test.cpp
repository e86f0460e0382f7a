// The sound classes as plug-ins and callers see them: the slot order of the virtual tables,
// the field offsets (the paused flag at 60, where one exported body serves CSound::IsPaused
// and CFilterImpl::GetPalette), the exported tables at live objects' table pointers, and the
// slots that are the bodies of their ordinals.
#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>

#include "orvane/filters.h"
#include "orvane/sound.h"
#include "vtable_slot.h"

namespace {

// Gives the table index of a virtual member function as a plain int, so that slots of different
// classes fit the arrays that ExpectInOrder takes.
template <typename F>
int Slot(F f) {
    return orv_test::SlotOf(f);
}

// Adds one new virtual to the class. A new virtual goes behind the inherited ones, so its slot
// equals the number of virtuals in the base, and a function added to the base shows up as a shift.
// Appended has no body here; the probes serve for taking member pointers and are not instantiated.
struct FilterProbe : CSoundFilter {
    virtual void Appended();
};
struct ManagerProbe : CSoundManager {
    virtual void Appended();
};
struct SoundProbe : CSound {
    virtual void Appended();
};
struct ApiProbe : CSoundAPI {
    virtual void Appended();
};

// The array has to hold the class's virtuals in table order, followed by the probe's Appended. The
// length is checked first, and that ASSERT leaves the helper before the loop could run past the
// array. The loop includes i == count, which is the slot of Appended.
template <size_t N>
void ExpectInOrder(const int (&slots)[N], int count, const char* what) {
    ASSERT_EQ(static_cast<int>(N), count + 1) << what;
    for (int i = 0; i <= count; ++i) EXPECT_EQ(slots[i], i) << what << " slot " << i;
}

TEST(SoundLayout, VirtualTablesAreInTheirFixedOrder) {
    // Nine functions and the probe: Appended has to land in slot 9, so the count constant has to
    // be 9. Inserting or reordering a virtual in the class moves the later slots and fails here.
    const int filter[] = {
        Slot(&CSoundFilter::DeletingDestructor), Slot(&CSoundFilter::Release), Slot(&CSoundFilter::Open),
        Slot(&CSoundFilter::Close),     Slot(&CSoundFilter::GetLength),       Slot(&CSoundFilter::Reserved5),
        Slot(&CSoundFilter::Seek),      Slot(&CSoundFilter::ReadRaw),         Slot(&CSoundFilter::SetOutputFormat),
        Slot(&FilterProbe::Appended),
    };
    ExpectInOrder(filter, ORVANE_SOUND_FILTER_VIRTUAL_COUNT, "CSoundFilter");
    const int api[] = {
        Slot(&CSoundAPI::DeletingDestructor), Slot(&CSoundAPI::CreateManager), Slot(&CSoundAPI::StopAllManagers),
        Slot(&CSoundAPI::ChooseOutputFormat), Slot(&CSoundAPI::Delete),        Slot(&CSoundAPI::UpdateAllManagers),
        Slot(&ApiProbe::Appended),
    };
    ExpectInOrder(api, ORVANE_SOUND_API_VIRTUAL_COUNT, "CSoundAPI");
    const int manager[] = {
        Slot(&CSoundManager::DeletingDestructor), Slot(&CSoundManager::Activate),
        Slot(&CSoundManager::Deactivate),         Slot(&CSoundManager::Delete),
        Slot(&CSoundManager::CreateSound),        Slot(&CSoundManager::RemoveSound),
        Slot(&ManagerProbe::Appended),
    };
    ExpectInOrder(manager, ORVANE_SOUND_MANAGER_VIRTUAL_COUNT, "CSoundManager");
    // Unlike in the other three classes, the deleting destructor is not slot 0 here but slot 9,
    // after SetPosition.
    const int sound[] = {
        Slot(&CSound::Play),        Slot(&CSound::Pause),     Slot(&CSound::Resume),
        Slot(&CSound::Stop),        Slot(&CSound::IsPlaying), Slot(&CSound::SetVolume),
        Slot(&CSound::SetPan),      Slot(&CSound::SetFrequency), Slot(&CSound::SetPosition),
        Slot(&CSound::DeletingDestructor), Slot(&CSound::Load), Slot(&CSound::SetFormat),
        Slot(&CSound::FillBuffer),  Slot(&CSound::Update),    Slot(&CSound::GetPosition),
        Slot(&SoundProbe::Appended),
    };
    ExpectInOrder(sound, ORVANE_SOUND_VIRTUAL_COUNT, "CSound");
    // The sound filter manager shares the filter manager's table, overriding only these two.
    EXPECT_EQ(Slot(&CSoundFilterMgr::DeletingDestructor), 0);
    EXPECT_EQ(Slot(&CSoundFilterMgr::FreeFilters), 3);
    // The last inherited function sits in the last slot of the filter manager's table.
    EXPECT_EQ(Slot(&CSoundFilterMgr::GetDependenciesAtW), ORVANE_FILTER_MGR_VIRTUAL_COUNT - 1);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The 18 bytes without padding carry the offsets below: a format at 4 ends at 22, where the next
// begins, and that one ends at 40.
static_assert(sizeof(WAVEFORMATEX) == 18, "the packed wave format");
static_assert(offsetof(CSoundFilter, outputFormat) == 4 && offsetof(CSoundFilter, nativeFormat) == 22 &&
              offsetof(CSoundFilter, converting) == 40 && offsetof(CSoundFilter, ratio) == 44 &&
              offsetof(CSoundFilter, conversionBuffer) == 48 && offsetof(CSoundFilter, converter) == 52 &&
              offsetof(CSoundFilter, rateUp) == 56 && offsetof(CSoundFilter, rateDown) == 60 &&
              sizeof(CSoundFilter) == 64);
// The derived class adds no data, so its objects have the size of the base.
static_assert(sizeof(CSoundFilterMgr) == sizeof(CFilterMgr));
// Offset 4 follows the table pointer. The embedded list of managers takes the 32 bytes up to 36,
// so a change in its size would move each field after it.
static_assert(offsetof(CSoundAPI, managers) == 4 && offsetof(CSoundAPI, timerGuard) == 36 &&
              offsetof(CSoundAPI, timerRunning) == 40 && offsetof(CSoundAPI, timer) == 44 &&
              offsetof(CSoundAPI, managerCount) == 48 && offsetof(CSoundAPI, filterMgr) == 52 &&
              sizeof(CSoundAPI) == 56);
static_assert(offsetof(CSoundManager, api) == 4 && offsetof(CSoundManager, active) == 8 &&
              offsetof(CSoundManager, reserved) == 12 && offsetof(CSoundManager, sounds) == 16 &&
              sizeof(CSoundManager) == 20);
// defaultLoop and currentLoop are neighbours at 40 and 41; the two bytes after them are padding up
// to the count at 44. Widening either flag would break this layout.
static_assert(offsetof(CSound, manager) == 4 && offsetof(CSound, decoder) == 8 &&
              offsetof(CSound, decodedPosition) == 12 && offsetof(CSound, startPosition) == 16 &&
              offsetof(CSound, stream) == 20 && offsetof(CSound, ownsStream) == 24 && offsetof(CSound, volume) == 28 &&
              offsetof(CSound, pan) == 32 && offsetof(CSound, frequency) == 36 && offsetof(CSound, defaultLoop) == 40 &&
              offsetof(CSound, currentLoop) == 41 && offsetof(CSound, defaultLoopCount) == 44 &&
              offsetof(CSound, loopsRemaining) == 48 && offsetof(CSound, reserved) == 52 &&
              offsetof(CSound, playing) == 56 && offsetof(CSound, paused) == 60 && offsetof(CSound, isStatic) == 64 &&
              offsetof(CSound, bufferSize) == 68 && offsetof(CSound, ended) == 72 &&
              offsetof(CSound, globalFocus) == 76 && sizeof(CSound) == 80);
// One exported body answers both: the paused flag and the filter's palette sit at offset 60.
static_assert(offsetof(CSound, paused) == offsetof(CFilterImpl, sourcePalette));
#pragma GCC diagnostic pop

#if defined(_WIN32)
// Reads the table pointer, which is the first word of an object with virtual functions. memcpy
// avoids reading the raw storage through an unrelated pointer type.
const void* TableOf(const void* object) {
    const void* table;
    memcpy(&table, object, sizeof table);
    return table;
}

// Passes the first argument in the register that member functions expect their this pointer in, so
// a free function can be declared for a member's body.
#define MEMBER_CC __attribute__((thiscall))

// These declarations bind plain functions to the mangled names of constructors and destructors,
// which lets the tests build objects in raw storage. The compiler cannot compare a parameter list
// with the name it is bound to, so each has to repeat the real one exactly.
extern "C" void MEMBER_CC ConstructSoundFilter(void* self) __asm__("__ZN12CSoundFilterC1Ev");
extern "C" void MEMBER_CC DestroySoundFilter(void* self) __asm__("__ZN12CSoundFilterD1Ev");
extern "C" void MEMBER_CC ConstructSound(void* self, CSoundManager* manager) __asm__("__ZN6CSoundC1EP13CSoundManager");
extern "C" void MEMBER_CC DestroySound(void* self) __asm__("__ZN6CSoundD1Ev");
extern "C" void MEMBER_CC ConstructManager(void* self, CSoundAPI* api, HWND hwnd) __asm__(
    "__ZN13CSoundManagerC1EP9CSoundAPIP6HWND__");
extern "C" void MEMBER_CC DestroyManager(void* self) __asm__("__ZN13CSoundManagerD1Ev");

// MAKEINTRESOURCEA puts the number where the name would go, so the export is looked up by ordinal.
// The result is null when the ordinal is not exported.
FARPROC Ordinal(int ordinal) { return GetProcAddress(GetModuleHandleA("Orvane.dll"), MAKEINTRESOURCEA(ordinal)); }

TEST(SoundLayout, ExportedTablesAreTheTablesOfLiveObjectsAndTheirSlotsTheOrdinals) {
    // Raw storage is not destroyed automatically, so each constructor call is paired with a
    // destructor call by hand.
    alignas(8) unsigned char filter[sizeof(CSoundFilter)];
    ConstructSoundFilter(filter);
    EXPECT_EQ(TableOf(filter), _vtbl_CSoundFilter);
    DestroySoundFilter(filter);
    alignas(8) unsigned char sound[sizeof(CSound)];
    // Constructing without a manager is enough, as only the table pointer is looked at.
    ConstructSound(sound, nullptr);
    EXPECT_EQ(TableOf(sound), _vtbl_CSound);
    DestroySound(sound);
    alignas(8) unsigned char manager[sizeof(CSoundManager)];
    ConstructManager(manager, nullptr, nullptr);
    EXPECT_EQ(TableOf(manager), _vtbl_CSoundManager);
    DestroyManager(manager);
    CSoundFilterMgr filters;
    EXPECT_EQ(TableOf(&filters), _vtbl_CSoundFilterMgr);
    // Slots 0 and 3 are the two overrides, the deleting destructor and FreeFilters, and are left
    // out; the other entries must be the same function addresses in both tables.
    for (int i = 1; i < ORVANE_FILTER_MGR_VIRTUAL_COUNT; ++i) {
        if (i == 3) continue;
        EXPECT_EQ(_vtbl_CFilterMgr[i], _vtbl_CSoundFilterMgr[i]) << "slot " << i;
    }
    // The slot numbers follow the order checked above: slot 10 of CSound is Load and slot 11 is
    // SetFormat. Moving a virtual means changing this list as well.
    const struct {
        void* const* table;
        int slot, ordinal;
    } slots[] = {
        {_vtbl_CSoundFilter, 8, 738}, {_vtbl_CSoundFilterMgr, 3, 457}, {_vtbl_CSoundManager, 1, 593},
        {_vtbl_CSoundManager, 2, 760}, {_vtbl_CSoundManager, 5, 690}, {_vtbl_CSound, 10, 371},
        {_vtbl_CSound, 11, 595},
    };
    for (const auto& c : slots)
        EXPECT_EQ(c.table[c.slot], reinterpret_cast<void*>(Ordinal(c.ordinal))) << "ordinal " << c.ordinal;
}

// Counts the calls of BareManager's slot 0, which is how the test sees that a deletion arrived
// there.
int g_managersDeleted = 0;

// A manager of the test's own, with no device.
struct BareManager final : CSoundManager {
    BareManager() : CSoundManager(nullptr, nullptr) {}
    void* DeletingDestructor(unsigned int flags) override {
        ++g_managersDeleted;
        // Runs the destructor by hand, because the storage is freed separately and only if bit 0
        // of flags is set. With the bit clear the caller keeps the memory. The address returned
        // must not be used as an object afterwards.
        this->~BareManager();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    CSound* CreateSound() override { return nullptr; }
};

TEST(SoundLayout, SharedOrdinalsAnswerForSoundObjects) {
    // The shared body is called with a bare object pointer, as it serves two unrelated classes.
    typedef intptr_t(MEMBER_CC * FieldOp)(void*);
    alignas(8) unsigned char raw[sizeof(CSound)];
    ConstructSound(raw, nullptr);
    auto* sound = reinterpret_cast<CSound*>(raw);
    EXPECT_EQ(sound->volume, 1000);
    EXPECT_EQ(sound->IsPaused(), 0);
    sound->paused = 1;
    EXPECT_EQ(sound->IsPaused(), 1);
    // The export reads the word at offset 60, which is the paused flag set two lines earlier.
    EXPECT_EQ(reinterpret_cast<FieldOp>(Ordinal(544))(sound), 1);
    DestroySound(raw);

    // Delete at 398 runs slot 0 of the manager.
    BareManager* m = new BareManager();
    // Without a device the queries have to answer with 0 or null, and loading a null stream gives
    // no sound.
    EXPECT_EQ(m->HasSounds(), 0);
    EXPECT_EQ(m->GetSoundCount(), 0);
    EXPECT_EQ(m->LoadSound(nullptr, 0, 0), nullptr);
    EXPECT_EQ(m->GetSoundFilterMgr(), nullptr);
    m->Delete();
    typedef void(MEMBER_CC * DeleteOp)(void*);
    reinterpret_cast<DeleteOp>(Ordinal(398))(new BareManager());
    // A null manager is accepted and reaches no slot, so the count stays at 2: one from m and one
    // from the manager created in the call before.
    reinterpret_cast<DeleteOp>(Ordinal(398))(nullptr);
    EXPECT_EQ(g_managersDeleted, 2);
}
#endif

}  // namespace
