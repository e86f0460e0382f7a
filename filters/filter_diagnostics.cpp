// Words for the diagnostic channel about filters; built only while the channel is on.
#include "filters/filter_diagnostics.h"

#include <stdio.h>
#include <string.h>

#include "platform/diag.h"

namespace orv::filters {

// The value 0x20474E50 gives 50, 4E, 47, 20 from the low byte up and reads 'PNG '. The cast to
// unsigned keeps the shifts and the %08X output free of the sign.
FilterIdText::FilterIdText(int id) {
    const auto bits = static_cast<uint32_t>(id);
    char c[4];
    bool printable = true;
    for (int i = 0; i < 4; ++i) {
        c[i] = static_cast<char>(bits >> (8 * i));  // the first character in the low byte
        // One byte outside space to tilde turns the whole ID to hexadecimal: 5 becomes 0x00000005.
        if (c[i] < 0x20 || c[i] > 0x7E) printable = false;
    }
    if (printable) {
        snprintf(text_, sizeof text_, "'%c%c%c%c'", c[0], c[1], c[2], c[3]);
    } else {
        snprintf(text_, sizeof text_, "0x%08X", bits);
    }
}

// The null and empty cases return first, so entry 0 exists when its path is asked for.
FiltersLoadedText::FiltersLoadedText(CFilterMgr* manager) {
    if (!manager) {
        strcpy(text_, "no filter manager");
        return;
    }
    const int count = manager->GetFilterCount();
    if (count == 0) {
        strcpy(text_, "no filters loaded");
        return;
    }
    // Where the first one came from: the folder part of its path.
    diag::Text16 path(manager->GetFilterPathAtW(0));
    // A copy of its own, because the cut below writes into it; a longer path is shortened to 259
    // characters.
    char folder[260];
    snprintf(folder, sizeof folder, "%s", path.c_str());
    char* cut = strrchr(folder, '\\');
    if (!cut) cut = strrchr(folder, '/');
    if (cut) *cut = 0;
    // A path whose only separator is its first character leaves nothing before the cut, so the
    // folder is left out of the text.
    if (!folder[0]) {
        snprintf(text_, sizeof text_, "%d filter%s loaded", count, count == 1 ? "" : "s");
        return;
    }
    // Fits even at full length: ten digits, 22 characters of words, 259 of folder, the quote and
    // the terminator make 293 of 300.
    snprintf(text_, sizeof text_, "%d filter%s loaded from '%s'", count, count == 1 ? "" : "s", folder);
}

// Returns string literals, so the caller frees nothing and may keep the pointer.
const char* FilterStatusText(int status) {
    switch (status) {
        case FILTER_ERR_NOMEM:
            return "out of memory";
        case FILTER_ERR_OPEN:
            return "the file cannot be opened";
        case FILTER_ERR_CREATE:
            return "the file cannot be created";
        case FILTER_ERR_UNKNOWN_FORMAT:
            return "no filter recognises the data";
        case FILTER_ERR_NO_STREAM:
            return "no stream";
        case FILTER_ERR_UNSUPPORTED:
            return "the filter does not do that";
        case FILTER_ERR_NOT_OPEN:
            return "nothing is open";
        case FILTER_ERR_DEPTH:
            return "the filter cannot write that depth";
        case FILTER_ERR_BAD_DEPTH:
            return "the image's depth cannot be read";
        case FILTER_ERR_SIZE:
            return "the size differs from the image's";
        case FILTER_ERR_BAD_ARG:
            return "a bad argument";
        case FILTER_ERR_NO_FILTER:
            return "no filter selected";
        case FILTER_ERR_ALREADY_OPEN:
            return "already open";
        // Every value not listed lands here, success included, so the text makes sense only for a
        // status already known to be a failure.
        default:
            return "the filter's own failure";
    }
}

}  // namespace orv::filters
