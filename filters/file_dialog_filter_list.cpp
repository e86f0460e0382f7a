// The dialogs' file-type list: measured first, then written into a block of exactly that size.
#include "filters/file_dialog_filter_list.h"

#include <stdint.h>
#include <stdlib.h>

namespace orv::filters {

namespace {

// Past this many units the plug-in strings are taken for garbage rather than listed.
constexpr int64_t kMaxUnits = int64_t{1} << 24;
constexpr int kMaxExtensions = 4096;

bool IsUsable(const OrvChar16* text) {
    if (!text) return false;
    for (const OrvChar16* p = text; *p; ++p)
        if (*p != '|') return true;
    return false;
}

// Counts what it is given, and writes it too once it has a block; never past the block's end.
class Sink {
public:
    explicit Sink(OrvChar16* block = nullptr, int64_t room = 0) : block_(block), room_(room) {}
    // Our own texts: '|' stands for a zero.
    void Own(const OrvChar16* text) {
        for (const OrvChar16* p = text; p && *p; ++p) Put(*p == '|' ? 0 : *p);
    }
    void Own(const char* text) {
        for (const char* p = text; *p; ++p) Put(*p == '|' ? 0 : static_cast<OrvChar16>(*p));
    }
    // A plug-in's text, its '|' dropped.
    void Foreign(const OrvChar16* text) {
        for (const OrvChar16* p = text; p && *p && used_ <= kMaxUnits; ++p)
            if (*p != '|') Put(*p);
    }
    void Put(OrvChar16 unit) {
        if (block_ && used_ < room_) block_[used_] = unit;
        ++used_;
    }
    int64_t used() const { return used_; }

private:
    OrvChar16* block_;
    int64_t room_;
    int64_t used_ = 0;
};

// The filter's extensions as patterns ("*.bmp"), separated as asked; true when one was written.
bool Patterns(Sink& sink, const DialogFilter& f, const char* separator, bool separateFirst) {
    bool any = false;
    for (int i = 0; f.extensions && f.extensions[i] && i < kMaxExtensions; ++i) {
        if (!IsUsable(f.extensions[i])) continue;
        if (any || separateFirst) sink.Own(separator);
        sink.Own("*.");
        sink.Foreign(f.extensions[i]);
        any = true;
    }
    return any;
}

const OrvChar16* FirstExtension(const DialogFilter& f) {
    for (int i = 0; f.extensions && f.extensions[i] && i < kMaxExtensions; ++i)
        if (IsUsable(f.extensions[i])) return f.extensions[i];
    return nullptr;
}

// The line format with the name for its first %s and the patterns for its second; "%%" is one %.
void Description(Sink& sink, const OrvChar16* format, const DialogFilter& f) {
    int filled = 0;
    for (const OrvChar16* p = format; p && *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            sink.Put('%');
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            if (filled == 0) sink.Foreign(f.name);
            if (filled == 1) Patterns(sink, f, ", ", false);
            ++filled;
            ++p;
        } else {
            sink.Put(*p == '|' ? 0 : *p);
        }
    }
}

// Writes the whole list; the same walk measures it.
void WriteList(Sink& sink, const DialogFilter* filters, const bool* listed, int count, const DialogTexts& texts,
               bool open, bool combined) {
    if (combined) {
        sink.Own(texts.combinedTitle);
        sink.Own("|");
        bool first = true;
        for (int i = 0; i < count; ++i) {
            if (!listed[i]) continue;
            Patterns(sink, filters[i], ";", !first);
            first = false;
        }
        sink.Own("|");
    }
    for (int i = 0; i < count; ++i) {
        if (!listed[i]) continue;
        Description(sink, texts.lineFormat, filters[i]);
        sink.Own("|");
        Patterns(sink, filters[i], ";", false);
        sink.Own("|");
    }
    if (open)
        sink.Own(texts.allFiles);
    else
        sink.Own("||");
}

void WriteDefaultExtensions(Sink& sink, const DialogFilter* filters, const bool* listed, int count) {
    for (int i = 0; i < count; ++i) {
        if (!listed[i]) continue;
        sink.Foreign(FirstExtension(filters[i]));
        sink.Put(0);
    }
    sink.Put(0);
}

// A block for what the sink measured, plus a zero that ends it whatever was measured.
OrvChar16* NewBlock(int64_t units) {
    return static_cast<OrvChar16*>(calloc(static_cast<size_t>(units) + 1, sizeof(OrvChar16)));
}

}  // namespace

bool BuildDialogFilterList(const DialogFilter* filters, int count, const DialogTexts& texts, bool open,
                           const int* wantedID, DialogFilterList* out) {
    *out = DialogFilterList();
    if (count < 0 || (count > 0 && !filters)) return false;
    bool* listed = static_cast<bool*>(calloc(count > 0 ? count : 1, sizeof(bool)));
    out->ids = static_cast<int*>(calloc(count > 0 ? count : 1, sizeof(int)));
    if (!listed || !out->ids) {
        free(listed);
        FreeDialogFilterList(out);
        return false;
    }
    bool any = false;
    for (int i = 0; i < count; ++i) {
        listed[i] = FirstExtension(filters[i]) != nullptr;
        any = any || listed[i];
    }
    // An open dialog without filters gets no combined entry: its empty patterns would end the
    // list before "All files".
    out->leadingEntries = open && any ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        if (!listed[i]) continue;
        out->ids[out->count++] = filters[i].id;
        if (wantedID && !out->preselect && filters[i].id == *wantedID)
            out->preselect = out->leadingEntries + out->count;
    }

    Sink measureList, measureExtensions;
    WriteList(measureList, filters, listed, count, texts, open, out->leadingEntries == 1);
    WriteDefaultExtensions(measureExtensions, filters, listed, count);
    bool fits = measureList.used() <= kMaxUnits && measureExtensions.used() <= kMaxUnits;
    out->filter = fits ? NewBlock(measureList.used()) : nullptr;
    out->defaultExtensions = fits ? NewBlock(measureExtensions.used()) : nullptr;
    if (!out->filter || !out->defaultExtensions) {
        free(listed);
        FreeDialogFilterList(out);
        return false;
    }
    Sink list(out->filter, measureList.used());
    WriteList(list, filters, listed, count, texts, open, out->leadingEntries == 1);
    Sink extensions(out->defaultExtensions, measureExtensions.used());
    WriteDefaultExtensions(extensions, filters, listed, count);
    free(listed);
    return true;
}

void FreeDialogFilterList(DialogFilterList* list) {
    free(list->filter);
    free(list->defaultExtensions);
    free(list->ids);
    *list = DialogFilterList();
}

const OrvChar16* DefaultExtensionAt(const OrvChar16* defaultExtensions, int leadingEntries, int entry) {
    if (!defaultExtensions) return nullptr;
    int64_t n = int64_t{entry} - leadingEntries;
    if (n < 1) return nullptr;
    const OrvChar16* p = defaultExtensions;
    for (int64_t k = 1; *p; ++k) {
        if (k == n) return p;
        while (*p) ++p;
        ++p;
    }
    return nullptr;
}

int ListedIDAt(const DialogFilterList& list, int entry) {
    int64_t n = int64_t{entry} - list.leadingEntries;
    return n >= 1 && n <= list.count ? list.ids[n - 1] : 0;
}

}  // namespace orv::filters
