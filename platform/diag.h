// The diagnostic channel: one line per refusal, naming the entry, the reason and the values,
// switched on by ORVANE_DEBUG (a comma-separated list of channel names, or "all"), read once.
// Off, a refusal costs one test of a cached word; the line is formatted only when its channel
// is on. The Win32 writer hands lines to OutputDebugStringA, the host writer to stderr.
//
//     if (!destination) return ORV_REFUSE(kBlit, "Blit: destination is null");
//
// ORV_REFUSE yields a zero that converts to any integer, BOOL or pointer result, so that a
// refusal keeps its value: the channel adds words, not behaviour.
#pragma once

#include <stdint.h>

namespace orv::diag {

enum Channel : uint32_t {
    kBlit = 1u << 0,     // blits, mixing and neighbourhood blits, conversion, flips
    kStretch = 1u << 1,  // stretching
    kRotate = 1u << 2,   // rotation and quarter turns
    kBanks = 1u << 3,    // banks, image and font banks
    kFilters = 1u << 4,  // filter managers, plug-in loading and filter objects
    kImages = 1u << 5,   // loading and saving images through the filters
    kDib = 1u << 6,      // DIB import, export and BMP files
    kMasks = 1u << 7,    // collision masks
    kSurface = 1u << 8,  // surface creation and copies
    kAllChannels = (1u << 9) - 1,
};

// Set while ORVANE_DEBUG has not been read yet: the first test of any channel reads it.
constexpr uint32_t kUnread = 1u << 31;
// The channels switched on, or kUnread. Constant-initialised, so it is valid before any
// constructor runs.
extern uint32_t g_channels;

uint32_t ReadChannels();  // reads ORVANE_DEBUG once and caches the answer

inline bool On(Channel channel) {
    uint32_t word = __atomic_load_n(&g_channels, __ATOMIC_RELAXED);
    if (__builtin_expect((word & (channel | kUnread)) == 0, 1)) return false;
    if (word & kUnread) word = ReadChannels();
    return (word & channel) != 0;
}

// The channels a setting names ("blit,banks", "all"); unknown names are ignored.
uint32_t ParseChannels(const char* setting);
// The channel's name as ORVANE_DEBUG spells it.
const char* ChannelName(Channel channel);

// A zero of whatever type the refusing entry returns.
struct Refusal {
    constexpr operator int() const { return 0; }
    template <typename T>
    constexpr operator T*() const {
        return nullptr;
    }
};

// Formats one line ("orvane[blit]: " + the message) and writes it. Always returns Refusal{}.
Refusal Say(Channel channel, const char* format, ...) __attribute__((format(printf, 2, 3), cold, noinline));

// UTF-16 text (a file name) as printable UTF-8, cut to fit a line; only for the argument list
// of Say, so that the conversion happens only when the channel is on.
class Text16 {
public:
    explicit Text16(const void* utf16);
    const char* c_str() const { return text_; }

private:
    char text_[260];
};

#if defined(_WIN32)
// Why a named file could not be opened (or created), found out after the failure: "no such
// file", "the folder '...' does not exist", or that it exists but could not be opened.
class FileTrouble {
public:
    FileTrouble(const void* utf16Path, bool creating);
    const char* c_str() const { return text_; }

private:
    char text_[300];
};
#endif

// The platform's part: the setting's value ("" when unset) and the writer of one whole line.

const char* ReadSetting(char* room, int size);
void WriteLine(const char* line);

}  // namespace orv::diag

// Says why on the channel when it is on, and yields the refusal's zero either way.
#define ORV_REFUSE(channel, ...)                                                                 \
    (::orv::diag::On(::orv::diag::channel) ? ::orv::diag::Say(::orv::diag::channel, __VA_ARGS__) \
                                           : ::orv::diag::Refusal{})
// Says it without returning (for refusals that return something other than zero).
#define ORV_SAY(channel, ...) ((void)ORV_REFUSE(channel, __VA_ARGS__))
