// The image file dialogs under Wine on the X server: real dialogs driven from a watcher thread.
// Files made here are selected in the dialog's list; the panel's fields and preview pixels are
// read back from the window, and the returned name and filter ID checked.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "file_dialog_driver.h"
#include "filter_test_util.h"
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

COLORREF ColourAt(const plugin_test::TestImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return RGB(p[0], p[1], p[2]);
}

// Columns of solid colours, so that a scaled copy keeps each colour away from the edges.
plugin_test::TestImage Columns(int width, int height, const std::vector<COLORREF>& colours) {
    plugin_test::TestImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const int band = width / static_cast<int>(colours.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colours[x / band];
            uint8_t* p = image.At(x, y);
            p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c), p[3] = 255;
        }
    return image;
}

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
    r.framesShown = d.Visible(kFrames) && d.Visible(kFramesLabel);
    r.area = d.PreviewArea(kPreview);
    for (int y = r.area.top; y < r.area.bottom; ++y)
        for (int x = r.area.left; x < r.area.right; ++x) r.pixels.push_back(d.Pixel(x, y));
    return r;
}

COLORREF AreaPixel(const PanelReading& r, int x, int y) {
    return r.pixels[static_cast<size_t>(y) * (r.area.right - r.area.left) + x];
}

class ImageDialog : public testing::Test {
protected:
    void SetUp() override {
        std::string missing = MissingDisplay();
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_EQ(InitWideApi(), 1);
        manager.LoadImageFiltersW((ProgramDirectory() + L"plugins").c_str(), 0);
        ASSERT_GE(manager.FindFilter(FILTER_ID_PNG), 0) << "the PNG plug-in is missing from bin/plugins";
    }
    std::wstring Write(const std::wstring& name, const plugin_test::Bytes& bytes) {
        std::wstring path = dir.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
        return path;
    }
    OPENFILENAMEW Prepared(const std::wstring& title) {
        OPENFILENAMEW ofn = {};
        ofn.lStructSize = sizeof ofn;
        file[0] = 0;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrInitialDir = dir.path().c_str();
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
    Watcher watcher(
        ofn.lpstrTitle,
        [&](const Dialog& d) {
            selected[0] = d.Select(L"small.png");
            first = ReadPanel(d);
            selected[1] = d.Select(L"wide.png");
            second = ReadPanel(d);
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
    EXPECT_EQ(first.depth, L"24");
    EXPECT_FALSE(first.framesShown) << "an image dialog keeps the frame-count row hidden";

    // A small image sits unscaled in the middle of the area inside its frame.
    const int w = first.area.right - first.area.left, h = first.area.bottom - first.area.top;
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 14);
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
    const int inner = w - 2, scaled = 20 * inner / 400, bandTop = 1 + (h - 2 - scaled) / 2;
    ASSERT_GE(scaled, 3);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int x = 1 + static_cast<int>((2 * i + 1) * inner / (2 * colours.size()));
        EXPECT_EQ(AreaPixel(second, x, bandTop + scaled / 2), colours[i]) << "column " << i;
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
std::vector<Expected> ExpectedLines(CImageFilterMgr& manager, bool save) {
    std::vector<Expected> out;
    for (int i = 0; i < manager.GetFilterCount(); ++i) {
        if (!manager.FilterReadsImagesAt(i)) continue;
        if (save) {
            CImageFilter probe(&manager);
            if (!probe.SelectFilterByID(manager.GetFilterIDAt(i)) || !probe.WritesImages()) continue;
        }
        const OrvChar16* const* exts = manager.GetFilterExtsAtW(i);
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
    ASSERT_GE(writers.size(), 2u) << "the plug-ins should offer two writers";
    for (size_t chosen : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(testing::Message() << "type " << chosen);
        OPENFILENAMEW ofn = Prepared(L"Save types " + std::to_wstring(chosen));
        std::vector<std::wstring> types;
        Watcher watcher(
            ofn.lpstrTitle,
            [&](const Dialog& d) {
                types = d.Types();
                if (chosen) d.ChooseType(static_cast<int>(chosen));
                d.SetFileName(L"saved");
                d.PressOk();
            },
            kPreview);
        int id = -1;
        int confirmed = ImageFileDialogW(&ofn, 0, &manager, &id, IMAGE_DIALOG_IMAGES);
        watcher.Join();
        ASSERT_TRUE(watcher.found());
        ASSERT_EQ(types.size(), writers.size());
        for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(types[i], writers[i].line);
        EXPECT_EQ(confirmed, 1);
        EXPECT_EQ(std::wstring(file), dir.File(L"saved." + writers[chosen].firstExtension));
        EXPECT_EQ(id, writers[chosen].id);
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
            d.ChooseType(static_cast<int>(png) + 1);
            d.SetFileName(L"small");
            d.PressOk();
        },
        kPreview);
    int id = FILTER_ID_PNG;
    int confirmed = ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES);
    watcher.Join();
    ASSERT_TRUE(watcher.found());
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
    Write(L"cut.png", plugin_test::Bytes(good.begin(), good.begin() + 40));
    Write(L"empty.png", {});
    plugin_test::Bytes noise(300);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
    Write(L"noise.png", noise);
    plugin_test::Bytes huge = good;  // the header claims 1,000,000 x 1,000,000 pixels
    const uint8_t side[4] = {0x00, 0x0F, 0x42, 0x40};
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
            d.Select(L"good.png");
            goodWidth = d.Field(kWidth);
            d.Select(L"noise.png");
            d.PressOk();
            HWND box = d.WaitForMessageBox();
            boxShown = box != nullptr;
            if (box) {
                HWND text = FindDescendant(box, [](HWND w) { return TextOf(w) == L"Unknown format"; });
                boxText = text ? TextOf(text) : L"";
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(10);
            }
            stillOpen = IsWindow(d.system()) != 0;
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
    Watcher watcher(ofn.lpstrTitle, [&](const Dialog& d) {
        d.SetFileName(L"absent.png");
        d.PressOk();
    }, kPreview);
    int id = -1;
    EXPECT_EQ(ImageFileDialogW(&ofn, 1, &manager, &id, IMAGE_DIALOG_IMAGES), 1);
    watcher.Join();
    EXPECT_EQ(std::wstring(file), dir.File(L"absent.png"));
    EXPECT_EQ(id, 0);
}

}  // namespace
