// The capture under Windows: a vectored handler collects the text of every
// DBG_PRINTEXCEPTION_C, the exception OutputDebugStringA raises, and lets it go on.
#include <windows.h>

#include <mutex>

#include "diag_capture.h"

#ifndef DBG_PRINTEXCEPTION_C
#define DBG_PRINTEXCEPTION_C 0x40010006L
#endif

namespace diag_test {

namespace {

std::mutex gLock;
// Text of the living capture, null when there is none. The handler can run on whichever thread
// raises the exception, so this pointer and the string behind it are touched only under gLock.
std::string* gText = nullptr;

LONG CALLBACK Collect(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* r = pointers->ExceptionRecord;
    if (r->ExceptionCode == static_cast<DWORD>(DBG_PRINTEXCEPTION_C) && r->NumberParameters >= 2) {
        const size_t length = static_cast<size_t>(r->ExceptionInformation[0]);
        const auto* text = reinterpret_cast<const char*>(r->ExceptionInformation[1]);
        std::lock_guard<std::mutex> hold(gLock);
        if (gText && text) gText->append(text, length ? length - 1 : 0);  // the length counts the terminator
    }
    // Passing the exception on lets the handlers after this one, and a debugger, still see it.
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

struct Capture::State {
    std::string text;
    void* handler = nullptr;
};

Capture::Capture() : state_(new State) {
    {
        std::lock_guard<std::mutex> hold(gLock);
        gText = &state_->text;
    }
    // The 1 puts Collect first in the handler chain. gText is set beforehand, so no line is lost
    // once it is registered.
    state_->handler = AddVectoredExceptionHandler(1, Collect);
}

Capture::~Capture() {
    // Unhook first, then clear gText under the lock, and free the state last, so that Collect
    // never appends to a deleted string.
    RemoveVectoredExceptionHandler(state_->handler);
    {
        std::lock_guard<std::mutex> hold(gLock);
        gText = nullptr;
    }
    delete state_;
}

std::vector<std::string> Capture::Lines() {
    std::string text;
    {
        std::lock_guard<std::mutex> hold(gLock);
        text = state_->text;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line end still counts: "a\nb" gives "a" and "b".
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Setting() {
    char value[256];
    DWORD n = GetEnvironmentVariableA("ORVANE_DEBUG", value, sizeof value);
    // On success n leaves out the terminator. An unset variable gives 0 and a value too long for
    // the buffer gives the size needed, so both end as "".
    return n && n < sizeof value ? std::string(value, n) : std::string();
}

}  // namespace diag_test
