// The diagnostic channel's setting and line formatting; the platform writers are in
// diag_win32.cpp and diag_host.cpp.
#include "platform/diag.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace orv::diag {

// Turns the setting's text into a mask of channel bits, and a refusal into one finished line. The
// mask starts as kUnread, so the first test through On calls ReadChannels, which parses the
// setting and replaces the marker. Say prefixes and formats a message and hands it to WriteLine;
// Text16 prepares UTF-16 arguments for it.
uint32_t g_channels = kUnread;

namespace {

struct Named {
    const char* name;
    uint32_t channels;
};

constexpr Named kNames[] = {
    {"blit", kBlit},     {"stretch", kStretch}, {"rotate", kRotate}, {"banks", kBanks},     {"filters", kFilters},
    {"images", kImages}, {"dib", kDib},         {"masks", kMasks},   {"surface", kSurface}, {"all", kAllChannels},
};

// Folds only the setting's side to lower case, so the names in kNames must be lower case to match.
bool SameWord(const char* a, size_t length, const char* word) {
    if (strlen(word) != length) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

uint32_t ParseChannels(const char* setting) {
    uint32_t channels = 0;
    if (!setting) return 0;
    const char* p = setting;
    while (*p) {
        while (*p == ',' || *p == ' ') ++p;
        const char* start = p;
        while (*p && *p != ',' && *p != ' ') ++p;
        // A trailing separator leaves an empty word here, which matches no name. "Blit, banks"
        // gives 1 | 8 = 9.
        for (const Named& n : kNames)
            if (SameWord(start, static_cast<size_t>(p - start), n.name)) channels |= n.channels;
    }
    return channels;
}

const char* ChannelName(Channel channel) {
    for (const Named& n : kNames)
        if (n.channels == channel) return n.name;
    return "?";
}

// The parsed mask holds channel bits only, never kUnread, so even a result of 0 ends the reading.
uint32_t ReadChannels() {
    char room[256];
    uint32_t channels = ParseChannels(ReadSetting(room, sizeof room));
    // Threads that race here all read the same setting and store the same word.
    __atomic_store_n(&g_channels, channels, __ATOMIC_RELAXED);
    return channels;
}

Refusal Say(Channel channel, const char* format, ...) {
    char line[640];
    int used = snprintf(line, sizeof line, "orvane[%s]: ", ChannelName(channel));
    va_list args;
    va_start(args, format);
    // The size is one short to keep a byte for the newline: a cut message ends at line[638], where
    // the newline goes, and the final zero takes line[639].
    vsnprintf(line + used, sizeof line - static_cast<size_t>(used) - 1, format, args);
    va_end(args);
    size_t length = strlen(line);
    line[length] = '\n';
    line[length + 1] = 0;
    WriteLine(line);
    return Refusal{};
}

Text16::Text16(const void* utf16) {
    const auto* units = static_cast<const uint16_t*>(utf16);
    size_t n = 0;
    const size_t room = sizeof text_ - 4;  // the longest encoding and the terminator fit past it
    if (!units) {
        strcpy(text_, "(null)");
        return;
    }
    for (size_t i = 0; units[i] && n < room; ++i) {
        uint32_t c = units[i];
        // Looking one unit ahead stays within the text, since units[i] is not zero and the
        // terminator is at worst next.
        if (c >= 0xD800 && c < 0xDC00 && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = '?';  // an unpaired surrogate
        }
        if (c < 0x80) {
            text_[n++] = static_cast<char>(c);
        } else if (c < 0x800) {
            text_[n++] = static_cast<char>(0xC0 | (c >> 6));
            text_[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text_[n++] = static_cast<char>(0xE0 | (c >> 12));
            text_[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text_[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text_[n++] = static_cast<char>(0xF0 | (c >> 18));
            text_[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text_[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text_[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    text_[n] = 0;
}

}  // namespace orv::diag
