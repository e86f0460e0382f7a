// The font bank (table 5): LOGFONTs shared by reference count, and GDI fonts made from them.
#include <windows.h>
#include <string.h>

#include "orvane/wide.h"
#include "banks/bank.h"
#include "platform/diag.h"

using namespace orv;

namespace {

// Null for handle 0 as well, so AddFont can check a failed BankAdd through this one lookup.
FontItem* ItemOf(AppContext* app, int handle) {
    return static_cast<FontItem*>(BankGetItem(app, BANK_TABLE_FONTS, handle));
}

// Over the reserved word and the font's ANSI form, so that the two forms of one font agree.
uint32_t FontChecksum(const FontItem* item) {
    uint8_t block[4 + sizeof(LOGFONTA)];
    memcpy(block, &item->reserved, 4);
    LOGFONTA ansi;
    LogFontWToA(&ansi, &item->font);
    memcpy(block + 4, &ansi, sizeof ansi);
    return BankChecksum(block, sizeof block);
}

// Clears either info record and fills the fields both share; null when there is no font.
template <class Info>
FontItem* FillInfoHeader(AppContext* app, int handle, Info* info) {
    FontItem* item = ItemOf(app, handle);
    // The record is cleared only after the font has been found, so a failed call leaves the
    // caller's info untouched.
    if (!item || !info) return nullptr;
    memset(info, 0, sizeof *info);
    info->checksum = item->bank.checksum;
    info->references = item->bank.references;
    info->dataSize = item->bank.dataSize;
    return item;
}

}  // namespace

extern "C" int ORVANE_CDECL AddFont(AppContext* app, int flags, const FontInfoW* info) {
    if (!app || !info) return ORV_REFUSE(kBanks, "AddFont: application or info is null");
    // The whole font lies in the header part and the data size is 0. BankShare still compares it,
    // since it covers everything after the common header.
    int handle = BankAdd(app, BANK_TABLE_FONTS, sizeof(FontItem), 0, kBankZeroItem, nullptr);
    FontItem* item = ItemOf(app, handle);
    if (!item) return ORV_REFUSE(kBanks, "AddFont: no memory for a font item");
    item->font = info->font;
    // A caller may fill all the characters of the name without a terminator; this bounds it before
    // the conversion in FontChecksum reads it.
    item->font.lfFaceName[LF_FACESIZE - 1] = 0;
    // Must follow the last change to the font and precede BankShare, which looks for duplicates by
    // checksum first.
    item->bank.checksum = FontChecksum(item);
    // With sharing, the handle may be that of an equal font added before, which has gained a
    // reference.
    return (flags & ADDFONT_SHARE) ? BankShare(app, BANK_TABLE_FONTS, handle) : handle;
}

extern "C" int ORVANE_CDECL AddFontA(AppContext* app, int flags, const FontInfoA* info) {
    if (!app || !info) return ORV_REFUSE(kBanks, "AddFontA: application or info is null");
    // Only the font is filled in, as AddFont reads no other field of the record.
    FontInfoW wide = {};
    LogFontAToW(&wide.font, &info->font);
    return AddFont(app, flags, &wide);
}

extern "C" int ORVANE_CDECL ReleaseFont(AppContext* app, int handle) {
    return BankRelease(app, BANK_TABLE_FONTS, handle);
}

extern "C" int ORVANE_CDECL AddRefFont(AppContext* app, int handle) {
    // An existing font has a count of at least 1 after the raise, so 0 can only mean that the
    // handle names none.
    if (int references = BankAddRef(app, BANK_TABLE_FONTS, handle)) return references;
    return ORV_REFUSE(kBanks, "AddRefFont: no font %d in the bank (%d slots)", handle,
                      BankGetCount(app, BANK_TABLE_FONTS));
}

extern "C" int ORVANE_CDECL GetFontInfoW(AppContext* app, int handle, FontInfoW* info) {
    FontItem* item = FillInfoHeader(app, handle, info);
    if (!item)
        return ORV_REFUSE(kBanks, "GetFontInfoW: no font %d in the bank (%d slots), or info is null", handle,
                          BankGetCount(app, BANK_TABLE_FONTS));
    // Has to come after FillInfoHeader, which clears the entire record, font included.
    info->font = item->font;
    return 1;
}

extern "C" int ORVANE_CDECL GetFontInfoA(AppContext* app, int handle, FontInfoA* info) {
    FontItem* item = FillInfoHeader(app, handle, info);
    if (!item)
        return ORV_REFUSE(kBanks, "GetFontInfoA: no font %d in the bank (%d slots), or info is null", handle,
                          BankGetCount(app, BANK_TABLE_FONTS));
    LogFontWToA(&info->font, &item->font);
    return 1;
}

extern "C" HFONT ORVANE_CDECL CreateBankFont(AppContext* app, int handle) {
    FontItem* item = handle ? ItemOf(app, handle) : nullptr;
    if (!item)
        return ORV_REFUSE(kBanks, "CreateBankFont: no font %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_FONTS));
    // The bank keeps no note of the GDI font, so releasing the bank item does not delete it; the
    // caller has to.
    return CreateFontIndirectU(&item->font);
}

extern "C" HFONT ORVANE_CDECL CreatePackedFont(const PackedFont* font) {
    if (!font) return ORV_REFUSE(kBanks, "CreatePackedFont: font is null");
    LOGFONTW wide;

    // The null check above matters here: the conversion returns without writing when its source is
    // null, and the local would stay uninitialised.
    PackedFontToLogFontW(&wide, font);
    return CreateFontIndirectU(&wide);
}

// Goes through the ANSI form because the packed face name is made of single bytes. The destination
// stays as it was when either pointer is null.
extern "C" void ORVANE_CDECL PackedFontToLogFontW(LOGFONTW* dst, const PackedFont* src) {
    if (!dst || !src) return;
    LOGFONTA ansi;
    PackedFontToLogFontA(&ansi, src);
    LogFontAToW(dst, &ansi);
}

// The way back can lose detail: the name has to pass through ANSI and is cut to 31 bytes, and the
// numbers are cut to 16 bits.
extern "C" void ORVANE_CDECL LogFontWToPackedFont(PackedFont* dst, const LOGFONTW* src) {
    if (!dst || !src) return;
    LOGFONTA ansi;
    LogFontWToA(&ansi, src);
    LogFontAToPackedFont(dst, &ansi);
}
