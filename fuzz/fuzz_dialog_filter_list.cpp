// The plug-ins' names and extensions are outside input to the dialogs' type list: this target
// splits the data into filters, names and extensions (any units, '|' included), builds both
// kinds of list, and walks every entry's default extension and ID, a few past the end too.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "filters/file_dialog_filter_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Units of the data; a zero unit ends a string, two end a filter's extensions.
    std::vector<std::u16string> strings(1);
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            strings.emplace_back();
        else
            strings.back().push_back(unit);
    }
    std::vector<std::vector<const char16_t*>> extensions;
    std::vector<orv::filters::DialogFilter> filters;
    for (size_t i = 0; i < strings.size() && filters.size() < 64;) {
        const char16_t* name = strings[i++].c_str();
        extensions.emplace_back();
        while (i < strings.size() && !strings[i].empty()) extensions.back().push_back(strings[i++].c_str());
        ++i;
        extensions.back().push_back(nullptr);
        filters.push_back({name, nullptr, static_cast<int>(filters.size() % 3)});
    }
    for (size_t i = 0; i < filters.size(); ++i) filters[i].extensions = extensions[i].data();
    const orv::filters::DialogTexts texts = {u"Image files", u"%s files (%s)", u"All files (*.*)|*.*||"};
    const int wanted = 1;
    for (bool open : {true, false}) {
        orv::filters::DialogFilterList list;
        if (!orv::filters::BuildDialogFilterList(filters.data(), static_cast<int>(filters.size()), texts, open, &wanted,
                                                 &list))
            continue;
        for (int entry = -1; entry <= list.count + 3; ++entry) {
            const char16_t* ext = orv::filters::DefaultExtensionAt(list.defaultExtensions, list.leadingEntries, entry);
            while (ext && *ext) ++ext;
            orv::filters::ListedIDAt(list, entry);
        }
        // The list ends in an empty string inside its block.
        size_t n = 0;
        while (list.filter[n] || (n > 0 && list.filter[n - 1])) ++n;
        orv::filters::FreeDialogFilterList(&list);
    }
    return 0;
}
