// The image file dialogs under Wine on the X server: real dialogs driven from a watcher thread.
// Files made here are selected in the dialog's list; the panel's fields and preview pixels are
// read back from the window, and the returned name and filter ID checked.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "file_dialog_driver.h"
#include "filter_test_util.h"
#include "image_test_util.h"
#include "orvane/file_dialogs.h"
#include "orvane/filters.h"
#include "orvane/wide.h"
#include "plugins/stb_makers.h"
#include "plugins/test_image.h"

namespace {

using namespace dialog_test;
using namespace filter_test;

// The panel's controls.
constexpr int kFormat = 100, kWidth = 101, kHeight = 102, kDepth = 103, kPreview = 104, kFramesLabel = 105,
              kFrames = 106;

// Leaves out the fourth byte, alpha, and packs the rest as a COLORREF, so that the result compares
// directly with a pixel read from the window.
COLORREF ColourAt(const plugin_test::TestImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return RGB(p[0], p[1], p[2]);
}

// Columns of solid colours, so that a scaled copy keeps each colour away from the edges.
plugin_test::TestImage Columns(int width, int height, const std::vector<COLORREF>& colours) {
    plugin_test::TestImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    // The width has to be a multiple of the number of colours, or x / band would run past the last
    // one. With 400 pixels and four colours a band is 100 wide, and x = 399 still gives index 3.
    const int band = width / static_cast<int>(colours.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colours[x / band];
            uint8_t* p = image.At(x, y);
            p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c), p[3] = 255;
        }
    return image;
}

// A copy of everything the panel shows at one moment. The watcher thread fills it while the dialog
// is up, and the test compares it after the dialog has gone, when the controls can no longer be
// asked.
struct PanelReading {
    std::wstring format, width, height, depth, frames;
    bool framesShown = false;
    RECT area = {};
    std::vector<COLORREF> pixels;  // the area row by row
};

PanelReading ReadPanel(const Dialog& d) {
    PanelReading r;
    r.format = d.Field(kFormat);
    r.width = d.Field(kWidth);
    r.height = d.Field(kHeight);
    r.depth = d.Field(kDepth);
    r.frames = d.Field(kFrames);
    // The row counts as shown only when both the number and its label are visible, so a dialog
    // that hid just one of them would fail one of the tests that read this.
    r.framesShown = d.Visible(kFrames) && d.Visible(kFramesLabel);
    r.area = d.PreviewArea(kPreview);
    // The pixels are read at the area's own coordinates, right and bottom excluded, and stored
    // from index 0. AreaPixel relies on this row order.
    for (int y = r.area.top; y < r.area.bottom; ++y)
        for (int x = r.area.left; x < r.area.right; ++x) r.pixels.push_back(d.Pixel(x, y));
    return r;
}

// Takes x and y from the area's top left corner, not the dialog's. The index is not checked, so
// callers must stay inside the area.
COLORREF AreaPixel(const PanelReading& r, int x, int y) {
    return r.pixels[static_cast<size_t>(y) * (r.area.right - r.area.left) + x];
}

// Each test prepares files and a dialog structure, starts a Watcher, and then makes the dialog
// call, which blocks until the watcher has closed the dialog. The structures from Prepared point
// into the fixture's file, dir and titles, so they are good only as long as the fixture lives.
class ImageDialog : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without a
        // display fails here with a reason instead of waiting for a dialog.
        std::string missing = MissingDisplay();
        ASSERT_TRUE(missing.empty()) << missing;
        // The wide API is switched on before the dialogs run, so the tests of this fixture take
        // the UTF-16 path; the ANSI path has its own test at the end.
        ASSERT_EQ(InitWideApi(), 1);
        manager.LoadImageFiltersW((ProgramDirectory() + L"plugins").c_str(), 0);
        ASSERT_GE(manager.FindFilter(FILTER_ID_PNG), 0) << "the PNG plug-in is missing from bin/plugins";
    }
    std::wstring Write(const std::wstring& name, const plugin_test::Bytes& bytes) {
        std::wstring path = dir.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
        return path;
    }
    // Meant for one dialog at a time: every structure shares the same file buffer, which is
    // emptied here, and a later push_back may move the titles that an earlier structure points to.
    OPENFILENAMEW Prepared(const std::wstring& title) {
        OPENFILENAMEW ofn = {};
        ofn.lStructSize = sizeof ofn;
        file[0] = 0;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrInitialDir = dir.path().c_str();
        // The watcher is given this title to find its dialog by. The process ID keeps test
        // processes that run side by side from taking each other's windows.
        titles.push_back(title + L" " + std::to_wstring(GetCurrentProcessId()));
        ofn.lpstrTitle = titles.back().c_str();
        return ofn;
    }

    CImageFilterMgr manager;
    ScratchDirectory dir{L"orvane dialog "};
    wchar_t file[MAX_PATH] = {};
    std::vector<std::wstring> titles;
};

TEST_F(ImageDialog, OpenDialogShowsTheSelectedPngAndReportsItsFilter) {
    const plugin_test::TestImage small = plugin_test::Pattern(16, 12, 3, false);
    Write(L"small.png", plugin_test::StbPng(small, 3));
    const std::vector<COLORREF> colours = {RGB(250, 10, 10), RGB(10, 250, 10), RGB(10, 10, 250), RGB(240, 240, 20)};
    const plugin_test::TestImage wide = Columns(400, 20, colours);
    Write(L"wide.png", plugin_test::StbPng(wide, 3));

    OPENFILENAMEW ofn = Prepared(L"Open preview");
    PanelReading first, second;
    bool selected[2] = {};
    // The watcher has to exist before the dialog call, because that call does not return while the
    // dialog is open. The lambda runs on the watcher's thread and writes to the locals above, so
    // they may be read only after Join.
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            selected[0] = d.Select(L"small.png");
            first = ReadPanel(d);
            selected[1] = d.Select(L"wide.png");
            second = ReadPanel(d);
            // Going back to the first file makes the returned name and ID depend on the last
            // selection, not on the last file that was new to the panel.
            d.Select(L"small.png");
            d.PressOk();
        },
        kPreview);
    int id = -1;
    int confirmed = ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES);
    watcher.Join();
    ASSERT_TRUE(watcher.found()) << "the dialog with the panel never appeared";
    ASSERT_TRUE(selected[0] && selected[1]) << "the files were not listed";
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(std::wstring(file), dir.File(L"small.png"));
    EXPECT_EQ(id, FILTER_ID_PNG);

    EXPECT_EQ(first.format, L"PNG image");
    EXPECT_EQ(first.width, L"16");
    EXPECT_EQ(first.height, L"12");
    // The file was written with three channels of 8 bits each, which makes 24.
    EXPECT_EQ(first.depth, L"24");
    EXPECT_FALSE(first.framesShown) << "an image dialog keeps the frame-count row hidden";

    // A small image sits unscaled in the middle of the area inside its frame.
    const int w = first.area.right - first.area.left, h = first.area.bottom - first.area.top;
    // Keeps the pixel lookups below inside the reading: a 16 x 12 image needs its own size plus
    // the frame, and the face colour is checked beside it.
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 14);
    // The frame takes one pixel on every side, hence - 2 for the inner size and 1 + for the
    // offset. With w = 102 the inner width is 100 and left is 1 + 84 / 2 = 43.
    const int left = 1 + (w - 2 - 16) / 2, top = 1 + (h - 2 - 12) / 2;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(AreaPixel(first, left + x, top + y), ColourAt(small, x, y)) << "at " << x << "," << y;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(AreaPixel(first, left - 1, top), face);
    EXPECT_EQ(AreaPixel(first, left + 16, top + 11), face);
    EXPECT_EQ(AreaPixel(first, w / 2, top - 1), face);

    // A wide one fills the width; its height is scaled by the same factor and centred.
    EXPECT_EQ(second.width, L"400");
    // The same scale applies to both sides. With an inner width of 100 the band is 20 * 100 / 400
    // = 5 rows high, and in an inner height of 80 it starts at 1 + 75 / 2 = 38.
    const int inner = w - 2, scaled = 20 * inner / 400, bandTop = 1 + (h - 2 - scaled) / 2;
    // With three rows or more, the middle row that is sampled below has a band row on either side,
    // away from blending at the edges.
    ASSERT_GE(scaled, 3);
    for (size_t i = 0; i < colours.size(); ++i) {
        // The middle of column i, where the scaled copy still has the pure colour. With an inner
        // width of 100 and four columns this gives x = 13, 38, 63 and 88.
        const int x = 1 + static_cast<int>((2 * i + 1) * inner / (2 * colours.size()));
        EXPECT_EQ(AreaPixel(second, x, bandTop + scaled / 2), colours[i]) << "column " << i;
        // The row right next to the band is skipped here and in the check below it, so a scaling
        // that rounds by one row does not fail the test.
        EXPECT_EQ(AreaPixel(second, x, bandTop - 2), face) << "above column " << i;
        EXPECT_EQ(AreaPixel(second, x, bandTop + scaled + 1), face) << "below column " << i;
    }
}

// The manager's entries a dialog should list, by what each filter object answers, in order.
struct Expected {
    std::wstring line;
    int id;
    std::wstring firstExtension;
};
// Works out the lines from the manager alone, without the list builder, so that the dialog's
// entries are compared with a second source. The manager's order is kept, because the tests match
// entries by position.
std::vector<Expected> ExpectedLines(CImageFilterMgr& manager, bool save) {
    std::vector<Expected> out;
    for (int i = 0; i < manager.GetFilterCount(); ++i) {
        // Applies to saving as well: a filter that writes images but does not read them is not
        // expected in either dialog.
        if (!manager.FilterReadsImagesAt(i)) continue;
        if (save) {
            // Whether a filter writes is asked of a filter object that has it selected, so each
            // one gets a fresh probe. A filter that cannot be selected is not expected in the
            // list.
            CImageFilter probe(&manager);
            if (!probe.SelectFilterByID(manager.GetFilterIDAt(i)) || !probe.WritesImages()) continue;
        }
        const OrvChar16* const* exts = manager.GetFilterExtsAtW(i);
        // A filter without extensions has no pattern to offer and gets no line; it also has no
        // first extension to store below.
        if (!exts[0]) continue;
        std::wstring patterns;
        for (int k = 0; exts[k]; ++k) patterns += (k ? L", *." : L"*.") + std::wstring(exts[k]);
        out.push_back({std::wstring(manager.GetFilterNameAtW(i)) + L" files (" + patterns + L")",
                       manager.GetFilterIDAt(i), exts[0]});
    }
    return out;
}

TEST_F(ImageDialog, SaveDialogListsTheWritersAndTakesTheChosenTypesExtension) {
    const std::vector<Expected> writers = ExpectedLines(manager, true);
    // The loop below uses writers[0] and writers[1].
    ASSERT_GE(writers.size(), 2u) << "the plug-ins should offer two writers";
    for (size_t chosen : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(testing::Message() << "type " << chosen);
        OPENFILENAMEW ofn = Prepared(L"Save types " + std::to_wstring(chosen));
        std::vector<std::wstring> types;
        Watcher watcher(
            ofn.lpstrTitle,
            [&](const Dialog& d) {
                types = d.Types();
                // Type 0 is not chosen by hand, so the first pass also shows that a save dialog
                // starts on its first entry.
                if (chosen) d.ChooseType(static_cast<int>(chosen));
                // Typed without an extension, so the one in the returned name must come from the
                // chosen type.
                d.SetFileName(L"saved");
                d.PressOk();
            },
            kPreview);
        int id = -1;
        int confirmed = ImageFileDialogW(&ofn, 0, &manager, &id, IMAGE_DIALOG_IMAGES);
        watcher.Join();
        ASSERT_TRUE(watcher.found());
        // Equal sizes mean that a save dialog has neither a combined entry nor "All files". The
        // check is fatal because the loop below indexes writers by the positions in types.
        ASSERT_EQ(types.size(), writers.size());
        for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(types[i], writers[i].line);
        EXPECT_EQ(confirmed, 1);
        EXPECT_EQ(std::wstring(file), dir.File(L"saved." + writers[chosen].firstExtension));
        EXPECT_EQ(id, writers[chosen].id);
        // The structure counts entries from 1 while ChooseType counts from 0. Without a combined
        // entry, that is the only difference.
        EXPECT_EQ(ofn.nFilterIndex, chosen + 1);
        EXPECT_EQ(ofn.lpstrFilter, nullptr) << "the caller's structure keeps its own list";
        EXPECT_EQ(ofn.lpfnHook, nullptr);
    }
}

// In open dialogs the first entry combines every filter and has no extension of its own: the
// filter at entry n is the list's (n - 1)th, both for preselection and for the default extension.
TEST_F(ImageDialog, OpenDialogEntriesMapToTheirOwnFilters) {
    Write(L"small.png", plugin_test::StbPng(plugin_test::Pattern(5, 4, 1, false), 3));
    const std::vector<Expected> readers = ExpectedLines(manager, false);
    size_t png = 0;
    while (png < readers.size() && readers[png].id != FILTER_ID_PNG) ++png;
    ASSERT_LT(png, readers.size());

    OPENFILENAMEW ofn = Prepared(L"Open types");
    ofn.lpstrDefExt = L"xyz";  // a caller that wants typed names completed; Wine then takes the type's
    std::vector<std::wstring> types;
    int preselected = -1;
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            types = d.Types();
            preselected = d.SelectedType();
            // The last entries first: nothing past the list may be taken for an extension.
            d.ChooseType(static_cast<int>(types.size()) - 1);
            d.ChooseType(0);
            // ChooseType counts from 0 and the combined entry takes 0. If PNG is the third reader,
            // png is 2, its line is at 3, and the structure reports entry 4, which is the png + 2
            // checked at the end.
            d.ChooseType(static_cast<int>(png) + 1);
            d.SetFileName(L"small");
            d.PressOk();
        },
        kPreview);
    // The ID works both ways: going in it names the filter to preselect, coming out it names the
    // filter of the chosen file.
    int id = FILTER_ID_PNG;
    int confirmed = ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    // The two extra entries are the combined one in front and "All files" at the end.
    ASSERT_EQ(types.size(), readers.size() + 2);
    EXPECT_EQ(types.front(), L"Image files");
    for (size_t i = 0; i < readers.size(); ++i) EXPECT_EQ(types[i + 1], readers[i].line);
    EXPECT_EQ(types.back(), L"All files (*.*)");
    EXPECT_EQ(preselected, static_cast<int>(png) + 1) << "the wanted filter's own line is preselected";
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(std::wstring(file), dir.File(L"small.png")) << "the chosen type's extension completes the name";
    EXPECT_EQ(id, FILTER_ID_PNG);
    EXPECT_EQ(ofn.nFilterIndex, png + 2);
}

// Files that no filter reads, or that claim absurd sizes, or whose pixels fail: the panel
// says what it can and the dialog goes on; OK on an unreadable file is refused with a message.
TEST_F(ImageDialog, HostilePngFilesAreShownWithoutHarm) {
    const plugin_test::Bytes good = plugin_test::StbPng(plugin_test::Pattern(6, 5, 2, false), 3);
    Write(L"good.png", good);
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes keep the size information
    // whole and break off in the next chunk, before any pixel data.
    Write(L"cut.png", plugin_test::Bytes(good.begin(), good.begin() + 40));
    Write(L"empty.png", {});
    plugin_test::Bytes noise(300);
    // A fixed formula instead of random bytes makes every run see the same file. It starts with 7
    // and 138, which is no PNG signature.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
    Write(L"noise.png", noise);
    plugin_test::Bytes huge = good;  // the header claims 1,000,000 x 1,000,000 pixels
    const uint8_t side[4] = {0x00, 0x0F, 0x42, 0x40};
    // In a PNG the width is stored at byte 16 and the height at byte 20, both with the highest
    // byte first.
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    Write(L"huge.png", huge);

    OPENFILENAMEW ofn = Prepared(L"Hostile files");
    ofn.Flags = OFN_FILEMUSTEXIST;
    std::vector<std::wstring> formats;
    std::wstring goodWidth, boxText;
    bool boxShown = false, stillOpen = false;
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            for (const wchar_t* name : {L"cut.png", L"empty.png", L"noise.png", L"huge.png"}) {
                d.Select(name);
                ReadPanel(d);
                formats.push_back(d.Field(kFormat));
            }
            // Comes after the four bad files to show that none of them leaves the panel stuck.
            d.Select(L"good.png");
            goodWidth = d.Field(kWidth);
            d.Select(L"noise.png");
            d.PressOk();
            HWND box = d.WaitForMessageBox();
            boxShown = box != nullptr;
            if (box) {
                // The box exists before its controls do.
                HWND text = nullptr;
                // Looks for up to 500 * 10 ms, about five seconds, and stops as soon as the text
                // is there. If it never appears, boxText stays empty and the check after Join
                // fails, instead of the thread hanging.
                for (int i = 0; i < 500 && !text; ++i) {
                    text = FindDescendant(box, [](HWND w) { return TextOf(w) == L"Unknown format"; });
                    if (!text) Sleep(10);
                }
                boxText = text ? TextOf(text) : L"";
                // Posted, not sent, so this thread does not wait inside the box's own handling.
                // The loop after it gives the box up to two seconds to go before the dialog below
                // it is looked at.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(10);
            }
            stillOpen = IsWindow(d.system()) != 0;
            // Pressed whether or not the box came, because the dialog call on the main thread
            // returns only once the dialog is closed.
            d.PressCancel();
        },
        kPreview);
    int id = 12345;
    int confirmed = ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    const std::vector<std::wstring> unknown(4, L"Unknown format");
    EXPECT_EQ(formats, unknown);
    EXPECT_EQ(goodWidth, L"6") << "a good file after the bad ones still shows";
    EXPECT_TRUE(boxShown) << "OK on a file no filter reads brings a message box";
    EXPECT_EQ(boxText, L"Unknown format");
    EXPECT_TRUE(stillOpen) << "the dialog stays open after the refusal";
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(id, 12345) << "a cancelled dialog reports no filter";
}

// A name typed for a file that does not exist (allowed here) comes back with no filter.
TEST_F(ImageDialog, NewFileNameComesBackWithoutAFilter) {
    OPENFILENAMEW ofn = Prepared(L"New name");
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            d.SetFileName(L"absent.png");
            d.PressOk();
        },
        kPreview);
    int id = -1;
    EXPECT_EQ(ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES), 1);
    watcher.Join();
    EXPECT_EQ(std::wstring(file), dir.File(L"absent.png"));
    // A confirmed name without a filter sets the ID to 0, unlike a cancelled dialog, which leaves
    // the caller's value alone. Starting from -1 tells the two apart.
    EXPECT_EQ(id, 0);
}

// An 8-bit image previews in its own palette's colours.
TEST_F(ImageDialog, IndexedImagePreviewsInItsPalettesColours) {
    cSurfaceObject indexed;
    image_test::MakePatterned(&indexed, 13, 7, 8, 40);
    ASSERT_EQ(SaveSurfaceW(&manager, dir.File(L"indexed.bmp").c_str(), &indexed, FILTER_ID_BMP), 1);
    OPENFILENAMEW ofn = Prepared(L"Indexed");
    PanelReading r;
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            d.Select(L"indexed.bmp");
            r = ReadPanel(d);
            d.PressCancel();
        },
        kPreview);
    // Passes no place for the ID, which the call must accept. Cancelling returns 0.
    EXPECT_EQ(ImageFileDialogW(&ofn, 1, &manager, nullptr, IMAGE_DIALOG_IMAGES), 0);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    EXPECT_EQ(r.depth, L"8");
    EXPECT_EQ(r.width, L"13");
    const int w = r.area.right - r.area.left, h = r.area.bottom - r.area.top;
    const int left = 1 + (w - 2 - 13) / 2, top = 1 + (h - 2 - 7) / 2;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            const OrvColour c = indexed.GetPaletteColour(indexed.GetPixelIndexFast(x, y));
            // The expected colour comes from the surface in memory, through index and palette, so
            // the saved file, the filter and the preview all have to agree with it. The mask
            // clears the top byte, which is zero in a COLORREF.
            ASSERT_EQ(AreaPixel(r, left + x, top + y), static_cast<COLORREF>(c & 0xFFFFFF)) << x << "," << y;
        }
}

// Without filters an open dialog still offers all files, and no list is left in the structure.
TEST_F(ImageDialog, WithoutFiltersTheOpenDialogOffersAllFiles) {
    CImageFilterMgr empty;
    // A null manager and a manager with nothing loaded must behave alike. The title tells the two
    // passes apart.
    for (CImageFilterMgr* none : {static_cast<CImageFilterMgr*>(nullptr), &empty}) {
        OPENFILENAMEW ofn = Prepared(none ? L"No filters" : L"No manager");
        std::vector<std::wstring> types;
        Watcher watcher(
            ofn.lpstrTitle,
            [&](const Dialog& d) {
                types = d.Types();
                d.PressCancel();
            },
            kPreview);
        int id = 5;
        EXPECT_EQ(ImageFileDialogW(&ofn, 1, none, &id, IMAGE_DIALOG_IMAGES), 0);
        watcher.Join();
        ASSERT_TRUE(watcher.found());
        // The combined entry is missing too, as it would have no patterns.
        EXPECT_EQ(types, std::vector<std::wstring>{L"All files (*.*)"});
        EXPECT_EQ(id, 5);
        EXPECT_EQ(ofn.lpstrFilter, nullptr);
    }
}

// The test plug-ins of bin/filter_images: the tiny format (images and animations) and the
// hostile plug-in, whose files start with "HOST" and a letter that picks its lie.
class TestPluginDialog : public ImageDialog {
protected:
    // Replaces the base SetUp without calling it, so the manager holds the test plug-ins only and
    // the PNG plug-in is not asked for.
    void SetUp() override {
        std::string missing = MissingDisplay();
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_EQ(InitWideApi(), 1);
        manager.LoadImageFiltersW(ImageDirectory().c_str(), 0);
        ASSERT_GE(manager.FindFilter(ORV_FILTER_ID('H', 'O', 'S', 'T')), 0);
        ASSERT_GE(manager.FindFilter(ORV_FILTER_ID('T', 'I', 'N', 'Y')), 0);
    }
};

TEST_F(TestPluginDialog, AnimationDialogShowsTheFrameCount) {
    const int kTiny = ORV_FILTER_ID('T', 'I', 'N', 'Y');
    cSurfaceObject frames[3];
    for (int i = 0; i < 3; ++i) image_test::MakePatterned(&frames[i], 9, 4, 24, 5 * i);
    {
        CImageFilter context(&manager);
        ASSERT_EQ(context.SelectFilterByID(kTiny), 1);
        // The first frame goes in with this call, so the loop below starts at 1. One frame here
        // and two there make the 3 that the panel has to show.
        ASSERT_EQ(BeginAnimationSaveW(&manager, dir.File(L"three.tny").c_str(), &frames[0], &context, 0, 0, 0, 0), 1);
        for (int i = 1; i < 3; ++i) ASSERT_EQ(WriteAnimationFrame(&manager, &frames[i], &context, 0), 1);
        context.FinishSave(0);
        // The animation is finished and closed, and the context gone with its scope, before any
        // dialog opens the file.
        CloseAnimation(&manager, &context);
    }
    ASSERT_EQ(SaveSurfaceW(&manager, dir.File(L"still.tny").c_str(), &frames[1], kTiny), 1);

    for (int type : {IMAGE_DIALOG_ANIMATIONS, IMAGE_DIALOG_IMAGES | IMAGE_DIALOG_ANIMATIONS, IMAGE_DIALOG_IMAGES}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        OPENFILENAMEW ofn = Prepared(L"Frames " + std::to_wstring(type));
        PanelReading animation, still;
        std::wstring combined;
        Watcher watcher(
            ofn.lpstrTitle,
            [&](const Dialog& d) {
                // front() must not be called on an empty list, and a crash on this thread would
                // hide the real failure.
                combined = d.Types().empty() ? L"" : d.Types().front();
                d.Select(L"three.tny");
                animation = ReadPanel(d);
                d.Select(L"still.tny");
                still = ReadPanel(d);
                d.Select(L"three.tny");
                d.PressOk();
            },
            kPreview);
        int id = 0;
        EXPECT_EQ(ImageFileDialogW(&ofn, 1, &manager, &id, type), 1);
        watcher.Join();
        ASSERT_TRUE(watcher.found());
        EXPECT_EQ(id, kTiny);
        EXPECT_EQ(combined, type == IMAGE_DIALOG_ANIMATIONS ? L"Animation files"
                            : type == IMAGE_DIALOG_IMAGES   ? L"Image files"
                                                            : L"Graphic files");
        EXPECT_EQ(animation.width, L"9");
        EXPECT_EQ(animation.format, L"Tiny TINY");
        // The row depends on the dialog's type, not on the file: with images alone it stays hidden
        // even for the file with three frames. With animations allowed, a still image counts as
        // one frame.
        const bool frames = (type & IMAGE_DIALOG_ANIMATIONS) != 0;
        EXPECT_EQ(animation.framesShown, frames);
        if (frames) {
            EXPECT_EQ(animation.frames, L"3");
            EXPECT_EQ(still.frames, L"1");
        }
    }
}

// What the hostile plug-in claims: sizes past any allocation, negative or zero sides, depths
// below 8 bits, failing reads, palettes of 300 entries, and 2^31 - 1 frames.
TEST_F(TestPluginDialog, HostilePluginAnswersDoNotHarmThePreview) {
    // The order matters: readings are stored in the order of these letters, and the checks below
    // address them by position, from W at 0 to F at 9.
    const char modes[] = "WZNH4BRPQF";
    for (const char* m = modes; *m; ++m) {
        std::string bytes = std::string("HOST") + *m + std::string(64, '\0');
        Write(std::wstring(L"hostile_") + static_cast<wchar_t>(*m) + L".tny",
              plugin_test::Bytes(bytes.begin(), bytes.end()));
    }
    OPENFILENAMEW ofn = Prepared(L"Hostile plug-in");
    std::vector<PanelReading> readings;
    bool listed = true;
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            for (const char* m = modes; *m; ++m) {
                // Select stands before && so that it still runs after an earlier failure. Each
                // mode gets a reading either way, which keeps the positions right.
                listed = d.Select(std::wstring(L"hostile_") + static_cast<wchar_t>(*m) + L".tny") && listed;
                readings.push_back(ReadPanel(d));
            }
            d.PressCancel();
        },
        kPreview);
    int id = 77;
    EXPECT_EQ(ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES | IMAGE_DIALOG_ANIMATIONS), 0);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
    ASSERT_TRUE(listed);
    ASSERT_EQ(readings.size(), 10u);
    EXPECT_EQ(readings[0].width, L"2147483647");  // W: shown, no preview made
    EXPECT_EQ(readings[3].height, L"1048576");    // H
    EXPECT_EQ(readings[4].format, L"Unknown format") << "depth 4 is refused";
    EXPECT_EQ(readings[5].format, L"Unknown format") << "the header read fails";
    EXPECT_EQ(readings[6].width, L"4") << "pixels that fail to read leave the information";
    EXPECT_EQ(readings[7].depth, L"8");
    EXPECT_EQ(readings[9].frames, L"2147483647");
    // Without a preview the area is empty: the face colour inside its sunken edge.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // These are modes W to R. A preview would sit in the middle of the area, so the centre pixel
    // tells whether one was drawn.
    for (int i : {0, 1, 2, 3, 4, 5, 6}) {
        const PanelReading& r = readings[i];
        const int w = r.area.right - r.area.left, h = r.area.bottom - r.area.top;
        EXPECT_EQ(AreaPixel(r, w / 2, h / 2), face) << "mode " << modes[i];
    }
    EXPECT_EQ(id, 77);
}

// Without InitWideApi the library takes the system's ANSI calls: the dialog is an ANSI one and
// the hook talks to it in ANSI. The wide-API flag cannot be cleared, so this case runs first
// thing in its own process (ctest runs every case so).
TEST(ImageDialogAnsi, BothFormsOnTheAnsiPathAndThenTheUtf16One) {
    // A plain TEST, because the ImageDialog fixture would call InitWideApi before the first line
    // ran.
    std::string missing = MissingDisplay();
    ASSERT_TRUE(missing.empty()) << missing;
    CImageFilterMgr manager;
    manager.LoadImageFiltersW((ProgramDirectory() + L"plugins").c_str(), 0);
    ScratchDirectory dir{L"orvane ansi dialog "};
    const plugin_test::TestImage image = plugin_test::Pattern(7, 3, 9, false);
    const plugin_test::Bytes png = plugin_test::StbPng(image, 3);
    ASSERT_TRUE(WriteWholeFile(dir.File(L"pic.png"), png.data(), png.size()));
    const std::string ansiDir = Narrow(dir.path());

    // Two rounds with two forms make four dialogs. The ANSI round has to come first, as the switch
    // at the start of round 1 lasts for the rest of the process. The manager is loaded before it
    // and serves both rounds.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            ASSERT_EQ(InitWideApi(), 1);
        }
        for (bool ansiForm : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << (round ? "UTF-16 path" : "ANSI path") << (ansiForm ? ", ANSI form" : ", UTF-16 form"));
            std::wstring title =
                L"Ansi " + std::to_wstring(round) + (ansiForm ? L"a " : L"w ") + std::to_wstring(GetCurrentProcessId());
            PanelReading reading;
            bool unicode = false;
            Watcher watcher(
                title,
                [&](const Dialog& d) {
                    // Must be asked while the dialog exists. The answer follows the round and not
                    // the form: in round 1 the ANSI form also gets a UTF-16 dialog.
                    unicode = IsWindowUnicode(d.system()) != 0;
                    d.Select(L"pic.png");
                    reading = ReadPanel(d);
                    d.PressOk();
                },
                kPreview);
            int id = 0, confirmed = 0;
            std::wstring chosen;
            if (ansiForm) {
                char name[MAX_PATH] = "", fileTitle[64] = "";
                std::string ansiTitle = Narrow(title);
                OPENFILENAMEA ofn = {};
                ofn.lStructSize = sizeof ofn;
                ofn.lpstrFile = name;
                ofn.nMaxFile = sizeof name;
                ofn.lpstrFileTitle = fileTitle;
                ofn.nMaxFileTitle = sizeof fileTitle;
                ofn.lpstrInitialDir = ansiDir.c_str();
                ofn.lpstrTitle = ansiTitle.c_str();
                confirmed = ImageFileDialog(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES);
                chosen = Widen(name);
                EXPECT_STREQ(fileTitle, "pic.png");
                // Both offsets count in the caller's own string, here in chars. In round 1 the
                // dialog behind this form is a UTF-16 one, so the name, the title and the offsets
                // all have to come back in ANSI terms.
                EXPECT_EQ(std::string(name + ofn.nFileOffset), "pic.png");
                EXPECT_EQ(std::string(name + ofn.nFileExtension), "png");
            } else {
                wchar_t name[MAX_PATH] = L"";
                OPENFILENAMEW ofn = {};
                ofn.lStructSize = sizeof ofn;
                ofn.lpstrFile = name;
                ofn.nMaxFile = MAX_PATH;
                ofn.lpstrInitialDir = dir.path().c_str();
                ofn.lpstrTitle = title.c_str();
                confirmed = ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES);
                // Copied out because the name buffer ends with this block, while the checks come
                // after Join.
                chosen = name;
            }
            watcher.Join();
            ASSERT_TRUE(watcher.found());
            EXPECT_EQ(unicode, round == 1) << "the system dialog's character form";
            EXPECT_EQ(confirmed, 1);
            EXPECT_EQ(chosen, dir.File(L"pic.png"));
            EXPECT_EQ(id, FILTER_ID_PNG);
            EXPECT_EQ(reading.format, L"PNG image");
            EXPECT_EQ(reading.width, L"7");
            EXPECT_EQ(reading.depth, L"24");
            const int w = reading.area.right - reading.area.left, h = reading.area.bottom - reading.area.top;
            const int left = 1 + (w - 2 - 7) / 2, top = 1 + (h - 2 - 3) / 2;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 7; ++x) EXPECT_EQ(AreaPixel(reading, left + x, top + y), ColourAt(image, x, y));
        }
    }
}

}  // namespace
