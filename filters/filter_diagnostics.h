// Words for the diagnostic channel about filters: a filter ID as its four characters, what a
// manager holds and where its filters came from, and what a filter status code means.
#pragma once

#include "orvane/filter_manager.h"

namespace orv::filters {

// "'PNG '" for a printable four-character ID, its hexadecimal value otherwise.
class FilterIdText {
public:
    explicit FilterIdText(int id);
    const char* c_str() const { return text_; }

private:
    char text_[16];
};

// "3 filters loaded from 'C:\app\plugins'", "no filters loaded", "no filter manager".
class FiltersLoadedText {
public:
    explicit FiltersLoadedText(CFilterMgr* manager);
    const char* c_str() const { return text_; }

private:
    char text_[300];
};

// The meaning of a FILTER_ERR_ status ("unknown format", ...), or "status N" for others.
const char* FilterStatusText(int status);

}  // namespace orv::filters
