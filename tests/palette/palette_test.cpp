// Palette objects through the exported functions: creation, sharing, the nearest-index search
// and its cache, translation tables, the system-palette match and the per-thread registry.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "orvane.h"

namespace {

// A palette description with room for 256 entries.
struct Description {
    // Two WORDs followed by four-byte entries leave no padding, so the struct has the layout of a
    // LOGPALETTE whose array runs on past its one declared element. The cast in get() depends on
    // this order of fields.
    WORD version = 0x300;
    WORD count = 256;
    PALETTEENTRY entries[256] = {};
    const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};

// Leaves peFlags out, so comparisons made through it look at the colour alone.
OrvColour ColourOf(const PALETTEENTRY& e) { return ORV_RGB(e.peRed, e.peGreen, e.peBlue); }

PALETTEENTRY Entry(int r, int g, int b) {
    return PALETTEENTRY{static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b), 0};
}

// Entry i is (i, seed, 255 - i): distinct from the default palette and from other seeds.
Description Ramp(int seed) {
    // The loop starts at 1, so entry 0 keeps its zero initialisation and stays black.
    Description d;
    for (int i = 1; i < 256; ++i) d.entries[i] = Entry(i, seed, 255 - i);
    return d;
}

// The nearest entry as defined: first exact match, else the smallest squared distance and the
// highest index among equals; with 256 entries black is 0 and index 0 is never chosen otherwise.
int ReferenceNearest(const PALETTEENTRY* entries, int n, OrvColour colour) {
    // Counts other than 256 search from index 0 with no special case for black. Callers use this
    // to search a part of a palette: passing entries + 1 and 255 gives a position to which they
    // add 1.
    int from = 0;
    if (n == 256) {
        if ((colour & 0xFFFFFF) == 0) return 0;
        from = 1;
    }
    int best = from;
    long bestDistance = LONG_MAX;
    for (int i = from; i < n; ++i) {
        const long dr = entries[i].peRed - ORV_RED(colour), dg = entries[i].peGreen - ORV_GREEN(colour),
                   db = entries[i].peBlue - ORV_BLUE(colour);
        const long d = dr * dr + dg * dg + db * db;
        if (d == 0) return i;
        // Less-or-equal lets a later entry replace an equally distant earlier one, while an exact
        // match has already returned at its first occurrence.
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Palettes are registered per thread, so each test initialises the test thread and gives that up
// again afterwards. The pointer in defaults_ is the thread's own reference; tests do not release
// it.
class PaletteTest : public testing::Test {
protected:
    void SetUp() override {
        defaults_ = InitThreadPalettes();
        ASSERT_NE(defaults_, nullptr);
    }
    void TearDown() override { FreeThreadPalettes(); }

    PaletteObject* defaults_ = nullptr;
};

TEST_F(PaletteTest, DefaultPaletteHoldsTheBuiltInColours) {
    PaletteObject* p = GetDefaultPaletteObject();
    ASSERT_EQ(p, defaults_);
    const int references = p->references;
    // At least two: the reference the thread holds and the one GetDefaultPaletteObject has just
    // handed out.
    EXPECT_GE(references, 2);
    EXPECT_EQ(p->version, 0x300);
    EXPECT_EQ(p->count, 256);
    struct Case {
        int index;
        OrvColour rgb;  // 0xRRGGBB
    } cases[] = {{10, 0xFFA700}, {48, 0xFFFF01}, {100, 0x00A7EF}, {152, 0xFEFEFE}, {200, 0x5F002F}, {245, 0x080000}};
    for (const Case& c : cases) {
        const PALETTEENTRY& e = p->entries[c.index];
        // Assembles the value by hand with red on top, to match the order in which the table above
        // writes its colours.
        EXPECT_EQ((e.peRed << 16) | (e.peGreen << 8) | e.peBlue, static_cast<int>(c.rgb)) << c.index;
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(p->entries[i].peFlags, 0) << i;
        // Only index 0 may be pure black; creation turns black at other indices into (8, 0, 0).
        if (i > 0) {
            EXPECT_NE(ColourOf(p->entries[i]), 0u) << "pure black at " << i;
        }
    }
    // The darkest entry other than 0: (8, 0, 0) appears several times, 245 is the last of them.
    EXPECT_EQ(p->blackIndex, 245);
    ReleasePalette(p);
    EXPECT_EQ(defaults_->references, references - 1);
}

TEST_F(PaletteTest, CreationNormalisesEntriesAndSharesEqualPalettes) {
    Description d = Ramp(3);
    d.entries[5] = Entry(0, 0, 0);
    d.entries[77] = Entry(0, 0, 0);
    // Sets a flag on every entry to show that creation drops flags, both from the stored entries
    // and from the comparison with existing palettes.
    for (PALETTEENTRY& e : d.entries) e.peFlags = PC_NOCOLLAPSE;

    PaletteObject* p = CreatePaletteObject(d.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->references, 1);
    EXPECT_EQ(p->count, 256);
    EXPECT_EQ(p->lookupCache, nullptr);
    EXPECT_EQ(p->paletteHandle, nullptr);
    EXPECT_EQ(ColourOf(p->entries[0]), 0u);
    EXPECT_EQ(ColourOf(p->entries[5]), ORV_RGB(8, 0, 0));
    EXPECT_EQ(ColourOf(p->entries[77]), ORV_RGB(8, 0, 0));
    EXPECT_EQ(ColourOf(p->entries[6]), ORV_RGB(6, 3, 249));
    for (const PALETTEENTRY& e : p->entries) EXPECT_EQ(e.peFlags, 0);
    EXPECT_EQ(p->blackIndex, 77);  // (8, 0, 0) at 5 and 77: the highest wins

    // An equal description gives back the registered object with one more reference instead of a
    // second object.
    EXPECT_EQ(CreatePaletteObject(d.get()), p);
    EXPECT_EQ(p->references, 2);
    Description normalised = d;
    normalised.entries[5] = Entry(8, 0, 0);  // what black became: still the same palette
    EXPECT_EQ(CreatePaletteObject(normalised.get()), p);
    EXPECT_EQ(p->references, 3);
    Description otherZero = d;
    otherZero.entries[0] = Entry(8, 0, 0);  // index 0 tells them apart
    PaletteObject* q = CreatePaletteObject(otherZero.get());
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_EQ(ColourOf(q->entries[0]), ORV_RGB(8, 0, 0));

    EXPECT_EQ(AddRefPalette(p), p);
    EXPECT_EQ(p->references, 4);
    // Four releases match the three creations that returned p and the one AddRefPalette.
    for (int i = 0; i < 4; ++i) ReleasePalette(p);
    ReleasePalette(q);
    EXPECT_EQ(AddRefPalette(nullptr), nullptr);
    ReleasePalette(nullptr);
    EXPECT_EQ(CreatePaletteObject(nullptr), nullptr);
}

// Counts come from files: they are clamped to 1..256, and no more entries than the count are read.
TEST_F(PaletteTest, CountIsClampedAndOnlyThatManyEntriesAreRead) {
    struct Case {
        int count, stored;
    } cases[] = {{3, 3}, {0, 1}, {1, 1}, {255, 255}, {300, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const int given = c.count > 0 ? c.count : 1;  // a LOGPALETTE has room for one entry
        // Four bytes of header and four for each entry: a count of 3 takes 16 bytes.
        const size_t size = 4 + 4 * static_cast<size_t>(given);
        auto* d = static_cast<LOGPALETTE*>(malloc(size));  // exactly that large: reading past it is caught
        ASSERT_NE(d, nullptr);
        d->palVersion = 0x300;
        d->palNumEntries = static_cast<WORD>(c.count);
        PALETTEENTRY* entries = d->palPalEntry;
        // Red is at least 40 and blue is 90, so no entry is black and creation leaves the colours
        // as given. With 300 entries the reds repeat after 200, which does no harm since entries
        // are compared by position.
        for (int i = 0; i < given; ++i) entries[i] = Entry(40 + i % 200, 7 + c.count % 100, 90);
        PaletteObject* p = CreatePaletteObject(d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->count, c.stored);
        for (int i = 0; i < 256; ++i) {
            // Slots past the stored count read back as (8, 0, 0), the value black gets at any
            // index but 0. The stored count is at least 1, so index 0 is compared with a given
            // entry.
            const OrvColour expected = i < c.stored ? ColourOf(entries[i]) : ORV_RGB(8, 0, 0);
            ASSERT_EQ(ColourOf(p->entries[i]), expected) << i;
        }
        ReleasePalette(p);
        free(d);
    }
}

TEST_F(PaletteTest, NearestIndexNeverGivesZeroForAColourThatIsNotBlack) {
    Description dark = Ramp(0);
    // Every sixth of these, such as entry 6, is pure black and becomes (8, 0, 0) on creation; the
    // rest stay within 2 of black and tempt the search towards index 0.
    for (int i = 1; i < 40; ++i) dark.entries[i] = Entry(i % 3, i % 2, 0);  // many near-black entries
    PaletteObject* p = CreatePaletteObject(dark.get());
    ASSERT_NE(p, nullptr);
    for (PaletteObject* palette : {defaults_, p}) {
        EXPECT_EQ(GetNearestPaletteIndex(palette, 0), 0);
        EXPECT_EQ(GetNearestPaletteIndex(palette, 0x01000000), 0) << "only the low 24 bits are a colour";
        for (int r = 0; r < 256; r += 17) {
            for (int g = 0; g < 256; g += 15) {
                // Blue starts at 1 and takes 1, 52, 103, 154 and 205, so no probe is black and
                // index 0 is wrong for all of them.
                for (int b = 1; b < 256; b += 51) {
                    const OrvColour c = ORV_RGB(r, g, b);
                    const int index = GetNearestPaletteIndex(palette, c);
                    ASSERT_NE(index, 0) << std::hex << c;
                    ASSERT_EQ(index, ReferenceNearest(palette->entries, 256, c)) << std::hex << c;
                }
            }
        }
        for (int i = 1; i < 256; ++i) {
            // Compares colours and not indices, because the dark palette holds duplicates and an
            // exact match gives the first of them.
            const int index = GetNearestPaletteIndex(palette, ColourOf(palette->entries[i]));
            ASSERT_EQ(ColourOf(palette->entries[index]), ColourOf(palette->entries[i])) << i;
        }
    }
    // The cast picks the overload: GDI has a function of the same name taking an HPALETTE, to
    // which a bare nullptr would convert as well.
    EXPECT_EQ(GetNearestPaletteIndex(static_cast<PaletteObject*>(nullptr), 0x123456), 0);
    ReleasePalette(p);
}

TEST_F(PaletteTest, EqualDistancesGiveTheHighestIndexAndSmallPalettesMayGiveZero) {
    Description d;
    d.count = 5;
    d.entries[0] = Entry(20, 20, 20);
    d.entries[1] = Entry(0, 100, 0);
    d.entries[2] = Entry(100, 0, 0);
    d.entries[3] = Entry(0, 0, 100);
    d.entries[4] = Entry(100, 0, 0);
    PaletteObject* p = CreatePaletteObject(d.get());
    ASSERT_NE(p, nullptr);
    // Both reds are at squared distance 4, while entry 0 is at 78 * 78 + 2 * 20 * 20 = 6884.
    EXPECT_EQ(GetNearestPaletteIndex(p, ORV_RGB(98, 0, 0)), 4) << "2 and 4 tie: the highest";
    EXPECT_EQ(GetNearestPaletteIndex(p, ORV_RGB(0, 0, 90)), 3);
    EXPECT_EQ(GetNearestPaletteIndex(p, ORV_RGB(21, 20, 20)), 0) << "below 256 entries index 0 is a colour like any";
    // Here 0 is the result of the distances and not of the rule for black: entry 0 is 1200 away
    // and the others are 10000.
    EXPECT_EQ(GetNearestPaletteIndex(p, 0), 0);
    // The unused slots hold (8, 0, 0), only 64 from black, but they lie past the count and must
    // not be chosen.
    EXPECT_EQ(p->blackIndex, 4);  // 1 + the nearest to black among 1..4, all at 10000
    ReleasePalette(p);
}

TEST_F(PaletteTest, PreparedCacheIsSeededWithLaterIndicesWinning) {
    Description d;
    for (int i = 1; i < 256; ++i) d.entries[i] = Entry(i, 255, 255 - i);
    // A key keeps the upper five bits of each channel: 206, 200 and the probe's 205 all give 25
    // for red. By distance the probe belongs to entry 5, at 1 against 25 for entry 9, so the two
    // answers tell search and cache apart.
    d.entries[5] = Entry(206, 0, 0);
    d.entries[9] = Entry(200, 0, 0);  // the same 15-bit key as entry 5
    d.entries[20] = Entry(60, 128, 8);
    // Reds 60 and 75 fall in the groups 7 and 9, so neither entry seeds group 8, which holds 64 to
    // 71.
    d.entries[21] = Entry(75, 128, 8);  // both beside the key of (64..71, 128..135, 8..15)
    PaletteObject* p = CreatePaletteObject(d.get());
    ASSERT_NE(p, nullptr);
    const OrvColour probe = ORV_RGB(205, 0, 0);
    EXPECT_EQ(GetNearestPaletteIndex(p, probe), 5) << "the search without a cache";
    EXPECT_EQ(GetNearestPaletteIndexCached(p, probe), 5) << "no cache: the full search";
    // Asking the cached form does not create a cache; only PreparePaletteCache does so here.
    EXPECT_EQ(p->lookupCache, nullptr);

    ASSERT_TRUE(PreparePaletteCache(p));
    ASSERT_NE(p->lookupCache, nullptr);
    EXPECT_EQ(GetNearestPaletteIndex(p, probe), 9) << "the key answers with the later entry";
    EXPECT_EQ(GetNearestPaletteIndexCached(p, probe), 9);
    EXPECT_EQ(GetNearestPaletteIndex(p, ORV_RGB(206, 0, 0)), 9) << "the cache comes before the search";
    // Entries 24 to 31 share one key, so seeding with the last of them would answer 31. The exact
    // 30 comes from trying the entry whose index equals the red value before the cache.
    EXPECT_EQ(GetNearestPaletteIndex(p, ORV_RGB(30, 255, 225)), 30) << "an entry named by its red";

    // An unseeded key is searched once and then answers for every colour with that key.
    const OrvColour first = ORV_RGB(64, 128, 8), sameKey = ORV_RGB(71, 128, 8);
    ASSERT_EQ(ReferenceNearest(p->entries, 256, first), 20);
    ASSERT_EQ(ReferenceNearest(p->entries, 256, sameKey), 21);
    // The order of these two calls matters. Red 64 is 16 from entry 20 and 121 from entry 21, so
    // the key is filled with 20; red 71 has those distances reversed, and asking for it first
    // would fill the key with 21.
    EXPECT_EQ(GetNearestPaletteIndexCached(p, first), 20);
    EXPECT_EQ(GetNearestPaletteIndexCached(p, sameKey), 20) << "answered by the cache";
    EXPECT_EQ(GetNearestPaletteIndexCached(p, 0), 0);

    const uint8_t* cache = p->lookupCache;
    EXPECT_TRUE(PreparePaletteCache(p));
    EXPECT_EQ(p->lookupCache, cache) << "an existing cache is kept";
    EXPECT_FALSE(PreparePaletteCache(nullptr));
    EXPECT_EQ(GetNearestPaletteIndexCached(nullptr, 0x123456), 0);
    ReleasePalette(p);
}

TEST_F(PaletteTest, TranslationBetweenPalettes) {
    uint8_t table[256];
    memset(table, 0xEE, sizeof(table));
    // A plain copy on the stack that also duplicates the reference count and pointers. It is only
    // read here and must not be passed to ReleasePalette.
    PaletteObject copy = *defaults_;  // another object with the same colours
    // A differing flag must not make the palettes count as different.
    copy.entries[40].peFlags = 4;
    // FALSE means that no translation is needed, and then the table is not written, so a caller
    // cannot use its contents.
    EXPECT_FALSE(BuildPaletteTranslation(table, &copy, defaults_, TRUE));
    EXPECT_FALSE(BuildPaletteTranslation(table, defaults_, defaults_, FALSE));
    for (uint8_t v : table) ASSERT_EQ(v, 0xEE) << "the table is left alone";

    Description d = Ramp(60);
    d.entries[7] = Entry(0, 0, 0);
    PaletteObject* source = CreatePaletteObject(d.get());
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(BuildPaletteTranslation(table, defaults_, source, TRUE));
    EXPECT_EQ(table[0], 0);
    for (int i = 1; i < 256; ++i) {
        // With keepZero the search covers entries 1 to 255 only, and the added 1 turns a position
        // in that part back into a palette index.
        ASSERT_EQ(table[i], 1 + ReferenceNearest(defaults_->entries + 1, 255, ColourOf(source->entries[i]))) << i;
    }

    // A 16-entry target: with keepZero only index 0 goes to 0; without it the nearest may be 0.
    Description small;
    small.count = 16;
    const OrvColour standard[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                                    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
        small.entries[i] = Entry(ORV_RED(standard[i]), ORV_GREEN(standard[i]), ORV_BLUE(standard[i]));
    PaletteObject* target = CreatePaletteObject(small.get());
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(BuildPaletteTranslation(table, target, source, TRUE));
    // Source entry 7 was black and is now (8, 0, 0). That is 64 from the target's black and 14400
    // from its dark red, so keepZero decides the outcome: TRUE excludes index 0, FALSE lets it
    // win.
    EXPECT_EQ(table[7], 1 + ReferenceNearest(target->entries + 1, 15, ORV_RGB(8, 0, 0)));
    for (int i = 1; i < 256; ++i) ASSERT_NE(table[i], 0) << i;
    ASSERT_TRUE(BuildPaletteTranslation(table, target, source, FALSE));
    EXPECT_EQ(table[7], 0);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(table[i], ReferenceNearest(target->entries, 16, ColourOf(source->entries[i]))) << i;
    }

    EXPECT_FALSE(BuildPaletteTranslation(nullptr, target, source, TRUE));
    EXPECT_FALSE(BuildPaletteTranslation(table, nullptr, source, TRUE));
    EXPECT_FALSE(BuildPaletteTranslation(table, target, nullptr, TRUE));
    ReleasePalette(source);
    ReleasePalette(target);
}

TEST_F(PaletteTest, CopyPaletteEntriesStaysInsideThePalette) {
    struct Case {
        // A range running past the end is cut, so 10 entries from 250 give 6, but a negative first
        // index copies nothing instead of starting at 0. The INT_MAX cases would overflow if first
        // and count were simply added.
        int first, count, copied;
    } cases[] = {{0, 256, 256}, {250, 10, 6}, {3, 2, 2},         {-1, 5, 0},        {10, -3, 0},
                 {256, 1, 0},   {5, 0, 0},    {0, INT_MAX, 256}, {255, INT_MAX, 1}, {INT_MIN, INT_MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.count);
        // Larger than a palette and filled with a marker, so that writing beyond the expected
        // entries shows up.
        PALETTEENTRY out[300];
        memset(out, 0xCD, sizeof(out));
        CopyPaletteEntries(defaults_, out, c.first, c.count);
        for (int i = 0; i < 300; ++i) {
            if (i < c.copied) {
                // The index is formed only for entries that should have been copied, so the
                // negative first values never reach the array.
                ASSERT_EQ(memcmp(&out[i], &defaults_->entries[c.first + i], 4), 0) << i;
            } else {
                ASSERT_EQ(out[i].peRed, 0xCD) << i;
            }
        }
    }
    PALETTEENTRY out[4];
    memset(out, 0xCD, sizeof(out));
    CopyPaletteEntries(nullptr, out, 0, 4);
    EXPECT_EQ(out[0].peRed, 0xCD);
}

TEST_F(PaletteTest, MatchSystemPaletteMovesTheStaticColoursHome) {
    uint8_t table[256];
    memset(table, 0xEE, sizeof(table));
    PaletteObject* same = MatchSystemPalette(defaults_, table);
    EXPECT_EQ(same, defaults_);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);
    // The result carries a reference of its own even when it is the palette passed in.
    ReleasePalette(same);

    // The default palette with entries 3 and 100 exchanged: matching swaps them back.
    Description swapped;
    CopyPaletteEntries(defaults_, swapped.entries, 0, 256);
    std::swap(swapped.entries[3], swapped.entries[100]);
    PaletteObject* input = CreatePaletteObject(swapped.get());
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input, defaults_);
    PaletteObject* matched = MatchSystemPalette(input, table);
    EXPECT_EQ(matched, defaults_) << "the result is shared with the equal registered palette";
    for (int i = 0; i < 256; ++i) {
        // The table maps old indices to new ones: the colour now at input index 3 belongs at 100,
        // and the one at 100 belongs at 3.
        const int expected = i == 3 ? 100 : i == 100 ? 3 : i;
        ASSERT_EQ(table[i], expected) << i;
        ASSERT_EQ(ColourOf(matched->entries[table[i]]), ColourOf(input->entries[i])) << i;
    }
    ReleasePalette(matched);
    ReleasePalette(input);

    // A palette without the static colours gets them; the colours it keeps are found through the table.
    Description ramp = Ramp(128);
    input = CreatePaletteObject(ramp.get());
    ASSERT_NE(input, nullptr);
    matched = MatchSystemPalette(input, table);
    ASSERT_NE(matched, nullptr);
    EXPECT_NE(matched, input);
    EXPECT_EQ(matched->count, 256);
    for (int i = 0; i < 256; ++i) {
        const bool isStatic = i < 10 || i >= 246;
        if (isStatic) {
            ASSERT_EQ(ColourOf(matched->entries[i]), ColourOf(defaults_->entries[i])) << i;
        }
        // Every old index goes where its colour went, or to a static slot when it was overwritten.
        const int slot = table[i];
        // A slot outside the static ranges must hold the old colour exactly. A static slot is
        // accepted only if that colour survives nowhere in 10 to 245, which the loop below checks.
        if (slot >= 10 && slot < 246) {
            ASSERT_EQ(ColourOf(matched->entries[slot]), ColourOf(input->entries[i])) << i;
        } else {
            for (int k = 10; k < 246; ++k) ASSERT_NE(ColourOf(matched->entries[k]), ColourOf(input->entries[i])) << i;
        }
    }
    ReleasePalette(matched);
    matched = MatchSystemPalette(input, nullptr);  // the table is optional
    EXPECT_NE(matched, nullptr);
    ReleasePalette(matched);
    ReleasePalette(input);
    EXPECT_EQ(MatchSystemPalette(nullptr, table), nullptr);
}

TEST_F(PaletteTest, NestedInitialisationKeepsTheThreadRegistered) {
    EXPECT_EQ(InitThreadPalettes(), defaults_);
    // Undoes only the nested initialisation; the one made in SetUp still keeps the thread
    // registered, and TearDown gives that back.
    FreeThreadPalettes();
    Description d = Ramp(99);
    PaletteObject* p = CreatePaletteObject(d.get());
    EXPECT_NE(p, nullptr);
    ReleasePalette(p);
    PaletteObject* again = GetDefaultPaletteObject();
    EXPECT_EQ(again, defaults_);
    ReleasePalette(again);
}

TEST_F(PaletteTest, PalettesAreSharedOnlyWithinTheirThread) {
    Description d = Ramp(17);
    PaletteObject* mine = CreatePaletteObject(d.get());
    ASSERT_NE(mine, nullptr);
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    // The workers count their failures here instead of using test assertions, and the total is
    // judged once all have been joined.
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            PaletteObject* defaults = InitThreadPalettes();
            PaletteObject* theirs = CreatePaletteObject(d.get());
            // Both mine and defaults_ stay alive throughout, so an equal pointer would mean real
            // sharing and not an address used again.
            if (!defaults || !theirs || theirs == mine || defaults == defaults_) ++failures;
            // Many palettes made and dropped at once on every thread.
            for (int round = 0; round < 50; ++round) {
                Description own = Ramp(100 + t);
                // Makes the palette different in each round and thread. Blue is 1, so the entry is
                // never black and is stored as given.
                own.entries[1] = Entry(round, t, 1);
                PaletteObject* a = CreatePaletteObject(own.get());
                PaletteObject* b = CreatePaletteObject(own.get());
                if (!a || a != b || a->references != 2) ++failures;
                ReleasePalette(a);
                ReleasePalette(b);
            }
            // This finds the palette still registered after the churn and takes a second
            // reference, hence the two releases below.
            if (CreatePaletteObject(d.get()) != theirs) ++failures;
            ReleasePalette(theirs);
            ReleasePalette(theirs);
            FreeThreadPalettes();
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Equal palettes made on the other threads must not have touched this object's count.
    EXPECT_EQ(mine->references, 1);
    ReleasePalette(mine);
}

// A surface may keep a palette after the thread that made it has gone.
TEST_F(PaletteTest, APaletteOutlivesTheThreadThatMadeIt) {
    Description d = Ramp(201);
    PaletteObject* kept = nullptr;
    std::thread maker([&] {
        InitThreadPalettes();
        kept = CreatePaletteObject(d.get());
        // Ends the sharing but leaves the caller's reference alone, so the palette lives on with a
        // count of 1.
        FreeThreadPalettes();
    });
    // Joining first makes the worker's write to kept visible here.
    maker.join();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->references, 1);
    EXPECT_EQ(ColourOf(kept->entries[10]), ORV_RGB(10, 201, 245));
    EXPECT_TRUE(PreparePaletteCache(kept));
    EXPECT_EQ(GetNearestPaletteIndex(kept, ORV_RGB(10, 201, 245)), 10);
    PaletteObject* here = CreatePaletteObject(d.get());
    // Since kept is still alive, a different pointer proves that a new object was made.
    EXPECT_NE(here, kept) << "no longer shared with anyone";
    ReleasePalette(here);
    ReleasePalette(kept);
}

}  // namespace
