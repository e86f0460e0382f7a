// The file-type list of the image file dialogs, built from the filters that qualify: one entry
// with every filter's patterns (open dialogs), one line per filter, and the closing entries; with
// it the first extension of each listed filter, for the default extension of the chosen type.
#pragma once

#include "orvane/types.h"

namespace orv::filters {

// A filter to list: what its plug-in gives (outside data: any length, any characters).
struct DialogFilter {
    const OrvChar16* name;
    const OrvChar16* const* extensions;  // without the dot, null-terminated; null: none
    int id;
};

// The dialog's own texts. A '|' in them stands for a zero of the list.
struct DialogTexts {
    const OrvChar16* combinedTitle;  // open dialogs: the entry of every filter's patterns
    const OrvChar16* lineFormat;     // a filter's description: the first %s its name, the second its patterns
    const OrvChar16* allFiles;       // open dialogs: the closing entries
};

struct DialogFilterList {
    // Pairs of description and patterns, each ended by a zero, the list by an empty string.
    OrvChar16* filter = nullptr;
    // The first extension of each listed filter, each ended by a zero, the list by an empty one.
    OrvChar16* defaultExtensions = nullptr;
    int* ids = nullptr;  // the listed filters' IDs in list order
    int count = 0;
    int leadingEntries = 0;  // entries before the first filter's line: 1 in open dialogs
    int preselect = 0;       // the entry (from 1) of the first listed filter with the wanted ID; 0: none
};

// Filters without a usable extension are left out. '|' characters in a plug-in's name or
// extensions are dropped: they would end an entry early and shift every pair after it. False
// when memory is short or the plug-in strings are absurdly long; the list then holds nothing.
bool BuildDialogFilterList(const DialogFilter* filters, int count, const DialogTexts& texts, bool open,
                           const int* wantedID, DialogFilterList* out);
void FreeDialogFilterList(DialogFilterList* list);

// The default extension of the dialog's entry `entry` (counting from 1, as nFilterIndex does),
// or null where that entry has none: the combined entry, "All files", a custom filter, or an
// entry past the list. Reads no further than the list's end.
const OrvChar16* DefaultExtensionAt(const OrvChar16* defaultExtensions, int leadingEntries, int entry);
// The ID of the filter listed at entry `entry`, or 0 where the entry is no filter's line.
int ListedIDAt(const DialogFilterList& list, int entry);

}  // namespace orv::filters
