// The dirty list against a plain model: the same rules written out on a vector, and the pixels
// covered compared on a small grid, so that no marked pixel is ever lost.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "orvane/window.h"
#include "window/dirty_list.h"
#include "window/dirty_marking.h"

namespace {

// Checks how marked rectangles are merged, kept or dropped, using window contexts filled in by
// hand, so no real window is needed. ListWindow supplies a context with an empty list, the marking
// calls change that list, and Entries copies it out for comparison. Model applies the same rules
// to a vector, and the random test feeds both the same rectangles and compares them slot by slot,
// so the order of entries is part of what is checked. Fixed cases cover the limits: a full list, a
// damaged count, extreme edges and windows without a list.
RECT R(int l, int t, int r, int b) {
    RECT x;
    x.left = l;
    x.top = t;
    x.right = r;
    x.bottom = b;
    return x;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

std::string Show(const std::vector<RECT>& rs) {
    std::string s;
    for (const RECT& r : rs) s += Show(r) + " ";
    return s;
}

// Takes the length from DirtyCount rather than from the raw count field, and copies, so that later
// marks do not change the result.
std::vector<RECT> Entries(const DirtyList& list) {
    return std::vector<RECT>(list.rects, list.rects + orv::DirtyCount(list));
}

// The rules as plainly as they can be said, on a vector.
struct Model {
    std::vector<RECT> rects;
    bool containment = false;

    // Swaps reversed edges, so (20,20,5,5) becomes (5,5,20,20). The other helpers expect edges in
    // this order.
    static RECT Norm(RECT r) {
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        return r;
    }
    // Right and bottom edges are exclusive, so the comparisons are strict: areas that meet at x =
    // 10 share no pixel and do not overlap.
    static bool Overlap(const RECT& a, const RECT& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    // Equal edges count as inside, so a rectangle contains itself and marking it twice adds
    // nothing.
    static bool Inside(const RECT& in, const RECT& out) {
        return out.left <= in.left && out.top <= in.top && in.right <= out.right && in.bottom <= out.bottom;
    }
    // The bounding box of both, which may cover pixels that neither had. Merging can therefore
    // mark too much but not too little.
    static RECT Join(const RECT& a, const RECT& b) {
        return R(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
    }
    // Room for 513 entries. Beyond that the first entry grows to take in the new area, without a
    // check against the others, so in a full list it may overlap them even when merging.
    void Append(const RECT& r) {
        if (rects.size() < 513) {
            rects.push_back(r);
        } else {
            rects[0] = Join(rects[0], r);
        }
    }
    void Add(RECT r) {
        r = Norm(r);
        // After Norm only equal edges can make an area empty.
        if (r.right <= r.left || r.bottom <= r.top) return;
        if (containment) {
            // The first match in slot order decides. A replaced entry keeps its slot, and later
            // entries that also lie inside r are left as they are.
            for (RECT& e : rects) {
                if (Inside(r, e)) return;
                if (Inside(e, r)) {
                    e = r;
                    return;
                }
            }
            Append(r);
            return;
        }
        for (size_t i = 0; i < rects.size();) {
            if (Overlap(r, rects[i])) {
                r = Join(r, rects[i]);
                // The last entry fills the gap, which changes the order; the expected lists in the
                // tests depend on it.
                rects[i] = rects.back();
                rects.pop_back();
                // The grown rectangle may now reach entries already passed. Adding (2,2,22,12) to
                // (0,10,4,14) and (20,0,24,4) first gives (0,2,22,14), then the scan from slot 0
                // also takes the second and ends at (0,0,24,14).
                i = 0;
            } else {
                ++i;
            }
        }
        Append(r);
    }
};

// Pixels of a grid covered by a set of rectangles.
constexpr int kGrid = 72;
// Clips to the grid, because the random rectangles also reach outside it. Empty ones paint
// nothing.
std::vector<bool> Cover(const std::vector<RECT>& rs) {
    std::vector<bool> on(kGrid * kGrid, false);
    for (const RECT& r : rs)
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, kGrid); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, kGrid); ++x) on[y * kGrid + x] = true;
    return on;
}

struct ListWindow {
    // Zeroed memory is an empty list, as count is 0. The destructor frees it, so the context must
    // not be used after its ListWindow.
    DirtyList* list = static_cast<DirtyList*>(calloc(1, sizeof(DirtyList)));
    WindowContext window = {};
    ListWindow(int width, int height, bool containment) {
        window.dirtyList = list;
        window.workWidth = width;
        window.workHeight = height;
        window.windowFlags = containment ? WINDOW_FLAG_CONTAIN_DIRTY : 0;
    }
    ~ListWindow() { free(list); }
};

TEST(DirtyList, CasesOfMergingAndContainment) {
    struct Case {
        const char* what;
        bool containment;
        std::vector<RECT> added;
        std::vector<RECT> expected;
    };
    // Expected entries are in slot order. In the bridge case (3,1,11,3) removes slot 0, the last
    // entry (0,8,2,20) moves there, and the union (0,0,14,4) is appended behind it.
    const std::vector<Case> cases = {
        {"overlap merges", false, {R(0, 0, 10, 10), R(5, 5, 20, 20)}, {R(0, 0, 20, 20)}},
        {"overlap kept apart when only containment counts",
         true,
         {R(0, 0, 10, 10), R(5, 5, 20, 20)},
         {R(0, 0, 10, 10), R(5, 5, 20, 20)}},
        {"touching is not overlapping",
         false,
         {R(0, 0, 10, 10), R(10, 0, 20, 10)},
         {R(0, 0, 10, 10), R(10, 0, 20, 10)}},
        {"touching below", false, {R(0, 0, 10, 10), R(0, 10, 10, 20)}, {R(0, 0, 10, 10), R(0, 10, 10, 20)}},
        {"reversed edges are swapped first", false, {R(20, 20, 5, 5), R(0, 0, 6, 6)}, {R(0, 0, 20, 20)}},
        {"a bridge absorbs both sides, then what the union reaches",
         false,
         {R(0, 0, 4, 4), R(10, 0, 14, 4), R(0, 8, 2, 20), R(3, 1, 11, 3)},
         {R(0, 8, 2, 20), R(0, 0, 14, 4)}},
        {"the grown rectangle restarts the scan",
         false,
         {R(0, 10, 4, 14), R(20, 0, 24, 4), R(2, 2, 22, 12)},
         {R(0, 0, 24, 14)}},
        {"contained in an entry: nothing changes", true, {R(0, 0, 10, 10), R(2, 2, 5, 5)}, {R(0, 0, 10, 10)}},
        {"containing an entry replaces it",
         true,
         {R(2, 2, 5, 5), R(40, 40, 50, 50), R(0, 0, 10, 10)},
         {R(0, 0, 10, 10), R(40, 40, 50, 50)}},
        {"empty areas are ignored", false, {R(5, 5, 5, 9), R(1, 1, 3, 1), R(7, 7, 7, 7)}, {}},
        {"an equal rectangle is contained", true, {R(1, 2, 3, 4), R(3, 4, 1, 2)}, {R(1, 2, 3, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListWindow w(100, 80, c.containment);
        for (const RECT& r : c.added) AddDirtyRect(&w.window, &r);
        std::vector<RECT> got = Entries(*w.list);
        // Sizes are asserted first, since the loop below indexes both vectors.
        ASSERT_EQ(got.size(), c.expected.size()) << Show(got);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], c.expected[i])) << Show(got);
    }
}

TEST(DirtyList, TheFirstEntryTakesWhatNoSlotCanHold) {
    for (bool containment : {false, true}) {
        SCOPED_TRACE(containment ? "containment" : "merging");
        ListWindow w(2000, 2000, containment);
        // 513 separate one-pixel areas fill the list; the 514th and later grow the first one.
        for (int i = 0; i < 513; ++i) AddDirtyRectCoords(&w.window, 3 * i, 0, 3 * i + 1, 1);
        ASSERT_EQ(w.list->count, 513);
        AddDirtyRectCoords(&w.window, 10, 50, 11, 51);
        EXPECT_EQ(w.list->count, 513);
        // The one pixel at (10,50) stretches the first entry from (0,0,1,1) to (0,0,11,51). It now
        // covers the entries at x = 3, 6 and 9, which nevertheless stay in the list.
        EXPECT_TRUE(Same(w.list->rects[0], R(0, 0, 11, 51))) << Show(w.list->rects[0]);
        EXPECT_TRUE(Same(w.list->rects[512], R(1536, 0, 1537, 1)));
        // Inside an entry, or overlapping one, still finds its place without growing the first.
        AddDirtyRectCoords(&w.window, 1536, 0, 1537, 1);
        // When merging, the mark takes the last entry out and appends the union, so the count
        // drops to 512 and returns to 513. With containment the list is not touched.
        EXPECT_EQ(w.list->count, 513);
        EXPECT_TRUE(Same(w.list->rects[0], R(0, 0, 11, 51)));
    }
}

TEST(DirtyList, RandomMarkingMatchesTheModelAndLosesNoPixel) {
    // A fixed seed repeats the same sequence on each run, so a reported step can be reproduced.
    std::mt19937 random(20270101);
    for (bool containment : {false, true}) {
        for (int size : {3, 12, 40}) {
            SCOPED_TRACE(std::string(containment ? "containment" : "merging") + " size " + std::to_string(size));
            ListWindow w(kGrid, kGrid, containment);
            Model model;
            model.containment = containment;
            std::vector<RECT> added;
            for (int step = 0; step < 1500; ++step) {
                // Corners run from -4 to 76 on a grid of 72, and extents may be negative or zero,
                // so reversed, empty and partly outside rectangles all occur.
                std::uniform_int_distribution<int> at(-4, kGrid + 4), extent(-size, size);
                int l = at(random), t = at(random);
                RECT r = R(l, t, l + extent(random), t + extent(random));
                AddDirtyRect(&w.window, &r);
                model.Add(r);
                added.push_back(Model::Norm(r));
                std::vector<RECT> got = Entries(*w.list);
                ASSERT_EQ(got.size(), model.rects.size()) << "step " << step;
                for (size_t i = 0; i < got.size(); ++i)
                    ASSERT_TRUE(Same(got[i], model.rects[i])) << "step " << step << ": " << Show(got);
                // Comparing 5184 pixels is slow, so it is done every 50 steps and after the last.
                // The check goes one way: extra covered pixels are allowed, missing ones are not.
                if (step % 50 == 0 || step == 1499) {
                    std::vector<bool> need = Cover(added), have = Cover(got);
                    for (int p = 0; p < kGrid * kGrid; ++p)
                        ASSERT_TRUE(!need[p] || have[p]) << "pixel " << p % kGrid << "," << p / kGrid << " lost";
                }
                // Only merging promises entries that do not overlap; containment keeps such pairs
                // apart on purpose.
                if (!containment) {
                    for (size_t i = 0; i < got.size(); ++i)
                        for (size_t j = i + 1; j < got.size(); ++j) {
                            ASSERT_FALSE(Model::Overlap(got[i], got[j])) << Show(got[i]) << Show(got[j]);
                        }
                }
                // About once in 400 steps. All three records are cleared together, or the pixel
                // check would still demand areas marked before the clear.
                if (random() % 400 == 0) {
                    ClearDirtyRects(&w.window);
                    model.rects.clear();
                    added.clear();
                }
            }
        }
    }
}

TEST(DirtyList, WholeAreaClearAndWindowsThatKeepNoList) {
    ListWindow w(320, 200, false);
    AddDirtyRectCoords(&w.window, 1, 1, 5, 5);
    AddDirtyRectCoords(&w.window, 50, 50, 60, 60);
    // A null rectangle stands for the whole work area and replaces the entries already there,
    // leaving one of 320 by 200.
    AddDirtyRect(&w.window, nullptr);
    ASSERT_EQ(w.list->count, 1);
    EXPECT_TRUE(Same(w.list->rects[0], R(0, 0, 320, 200)));
    EXPECT_EQ(GetDirtyList(&w.window), w.list);
    ClearDirtyRects(&w.window);
    EXPECT_EQ(w.list->count, 0);

    // An application drawing through a display driver marks nothing: the driver shows whole frames.
    AppContext app = {};
    app.modeWord = APP_MODE_DRIVER | 3;
    w.window.app = &app;
    AddDirtyRectCoords(&w.window, 1, 1, 5, 5);
    AddDirtyRect(&w.window, nullptr);
    EXPECT_EQ(w.list->count, 0);
    EXPECT_EQ(GetDirtyList(&w.window), w.list);
    w.window.app = nullptr;

    // Without a list, marking and clearing must do nothing and the getter must return null; the
    // calls with a null window below expect the same.
    WindowContext plain = {};
    plain.workWidth = 10;
    plain.workHeight = 10;
    AddDirtyRectCoords(&plain, 1, 1, 5, 5);
    AddDirtyRect(&plain, nullptr);
    ClearDirtyRects(&plain);
    EXPECT_EQ(GetDirtyList(&plain), nullptr);
    AddDirtyRect(nullptr, nullptr);
    ClearDirtyRects(nullptr);
    EXPECT_EQ(GetDirtyList(nullptr), nullptr);
}

TEST(DirtyList, ACountWrittenOutOfRangeIsHeldInRange) {
    for (int32_t bad : {-7, 514, 100000, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(bad);
        ListWindow w(100, 100, false);
        AddDirtyRectCoords(&w.window, 0, 0, 4, 4);
        // The count is a plain field that a program can overwrite. The next mark must bring it
        // back into range before using it as an index; the second half repeats this for the
        // containment path.
        w.list->count = bad;
        AddDirtyRectCoords(&w.window, 90, 90, 95, 95);
        // Only the range is checked, because the entries that remain after such a count are not
        // specified here.
        EXPECT_GE(w.list->count, 1);
        EXPECT_LE(w.list->count, 513);
        w.list->count = bad;
        w.window.windowFlags = WINDOW_FLAG_CONTAIN_DIRTY;
        AddDirtyRectCoords(&w.window, 80, 80, 85, 85);
        EXPECT_GE(w.list->count, 1);
        EXPECT_LE(w.list->count, 513);
    }
}

TEST(DirtyList, ExtremeEdgesAndTheWorkSurfaceOrigin) {
    ListWindow w(100, 100, false);
    // The edges arrive reversed and are swapped. The resulting width, 4294967295, does not fit in
    // 32 signed bits, so size has to be judged by comparing edges, not by subtracting them.
    AddDirtyRectCoords(&w.window, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX);
    ASSERT_EQ(w.list->count, 1);
    EXPECT_TRUE(Same(w.list->rects[0], R(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)));
    ClearDirtyRects(&w.window);

    // Marks from the drawing calls are logical coordinates: the list holds pixels.
    cSurfaceObject surface;
    // The origin is subtracted from logical coordinates: 40 - 30 = 10 and 0 - (-5) = 5, so
    // (40,0,50,10) is stored as (10,5,20,15).
    surface.originX = 30;
    surface.originY = -5;
    w.window.workSurface = &surface;
    orv::MarkLogical(&w.window, 40, 0, 50, 10);
    ASSERT_EQ(w.list->count, 1);
    EXPECT_TRUE(Same(w.list->rects[0], R(10, 5, 20, 15))) << Show(w.list->rects[0]);
    // The 64-bit edges pass the range of a RECT even after the origin is taken off, so they are
    // held at its limits instead of wrapping. The new strip covers rows 5 to 6 and merges with the
    // entry above, which is why the bottom stays 15.
    orv::MarkLogical(&w.window, int64_t{INT32_MIN} - 100, 0, int64_t{INT32_MAX} + 100, 1);
    EXPECT_TRUE(Same(w.list->rects[0], R(INT32_MIN, 5, INT32_MAX, 15))) << Show(w.list->rects[0]);
    w.window.workSurface = nullptr;
}

}  // namespace
