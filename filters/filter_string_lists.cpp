// Strings and string lists of the filter entries converted between the encodings. A list is
// built in one block: the pointer array (entries + 1, the last null), then the strings.
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "filters/filter_strings.h"

namespace orv::filters {

namespace {

// Plug-in lists are outside input: sizes are summed in 64 bits and refused past this.
constexpr int64_t kMaxBlock = INT_MAX;

template <typename C>
int Length(const C* text) {
    size_t n = 0;
    while (text[n]) {
        if (++n >= static_cast<size_t>(INT_MAX / 4)) break;
    }
    return static_cast<int>(n);
}

template <typename C>
int CountOf(const C* const* list) {
    int n = 0;
    while (list[n] && n < INT_MAX / 8) ++n;
    return n;
}

}  // namespace

int LengthOf(const char* text) { return text ? Length(text) : 0; }
int LengthOf(const OrvChar16* text) { return text ? Length(text) : 0; }

char* NewAnsiString(const OrvChar16* text) {
    if (!text) return nullptr;
    int units = LengthOf(text);
    int64_t room = 3 * int64_t{units} + 3;
    if (room > kMaxBlock) return nullptr;
    char* out = static_cast<char*>(malloc(static_cast<size_t>(room)));
    if (!out) return nullptr;
    int used = WideToAnsiInto(text, units, out, static_cast<int>(room));
    char* shrunk = static_cast<char*>(realloc(out, static_cast<size_t>(used) + 1));
    return shrunk ? shrunk : out;
}

OrvChar16* NewWideString(const char* text) {
    if (!text) return nullptr;
    int bytes = LengthOf(text);
    auto* out = static_cast<OrvChar16*>(malloc((static_cast<size_t>(bytes) + 1) * sizeof(OrvChar16)));
    if (out) AnsiToWideInto(text, bytes, out, bytes + 1);
    return out;
}

OrvChar16* CopyWideString(const OrvChar16* text) {
    if (!text) return nullptr;
    size_t bytes = (static_cast<size_t>(LengthOf(text)) + 1) * sizeof(OrvChar16);
    auto* out = static_cast<OrvChar16*>(malloc(bytes));
    if (out) {
        memcpy(out, text, bytes - sizeof(OrvChar16));
        out[bytes / sizeof(OrvChar16) - 1] = 0;
    }
    return out;
}

// 4 + the sum of (2 x length + 6) bytes: a pointer and length + 1 units per string.
OrvChar16** NewWideList(const char* const* list) {
    if (!list) return nullptr;
    const int n = CountOf(list);
    int64_t bytes = 4 + 4 * int64_t{n};
    for (int i = 0; i < n && bytes <= kMaxBlock; ++i) bytes += 2 * int64_t{LengthOf(list[i])} + 2;
    if (bytes > kMaxBlock) return nullptr;
    auto** out = static_cast<OrvChar16**>(malloc(static_cast<size_t>(bytes)));
    if (!out) return nullptr;
    auto* text = reinterpret_cast<OrvChar16*>(out + n + 1);
    for (int i = 0; i < n; ++i) {
        int length = LengthOf(list[i]);
        out[i] = text;
        text += AnsiToWideInto(list[i], length, text, length + 1) + 1;
    }
    out[n] = nullptr;
    return out;
}

// 4 + the sum of (3 x length + 7) bytes: a pointer and room for 3 bytes a unit and a NUL per
// string, shrunk to what the conversion used.
char** NewAnsiList(const OrvChar16* const* list) {
    if (!list) return nullptr;
    const int n = CountOf(list);
    int64_t bytes = 4 + 4 * int64_t{n};
    for (int i = 0; i < n && bytes <= kMaxBlock; ++i) bytes += 3 * int64_t{LengthOf(list[i])} + 3;
    if (bytes > kMaxBlock) return nullptr;
    auto** out = static_cast<char**>(malloc(static_cast<size_t>(bytes)));
    if (!out) return nullptr;
    char* const base = reinterpret_cast<char*>(out);
    char* text = reinterpret_cast<char*>(out + n + 1);
    char* const end = base + bytes;
    for (int i = 0; i < n; ++i) {
        int units = LengthOf(list[i]);
        out[i] = text;
        text += WideToAnsiInto(list[i], units, text, static_cast<int>(end - text)) + 1;
    }
    out[n] = nullptr;
    // Shrinking may move the block, so the pointers go through it as offsets.
    for (int i = 0; i < n; ++i) {
        uintptr_t offset = static_cast<uintptr_t>(out[i] - base);
        memcpy(&out[i], &offset, sizeof offset);
    }
    char** block = static_cast<char**>(realloc(out, static_cast<size_t>(text - base)));
    if (!block) block = out;
    for (int i = 0; i < n; ++i) {
        uintptr_t offset;
        memcpy(&offset, &block[i], sizeof offset);
        block[i] = reinterpret_cast<char*>(block) + offset;
    }
    return block;
}

}  // namespace orv::filters
