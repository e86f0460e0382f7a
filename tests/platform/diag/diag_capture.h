// Captures the lines the library says on the diagnostic channel, where its writer really puts
// them: under Windows, OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the text, which a
// vectored handler sees before Windows (or Wine) goes on to a debugger; on the host, stderr is
// redirected into a temporary file for the capture's lifetime.
#pragma once

#include <string>
#include <vector>

namespace diag_test {

class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    // The library's lines said since the capture began, without their line ends.
    std::vector<std::string> Lines();

private:
    struct State;
    State* state_;
};

// ORVANE_DEBUG as the program runs with it ("" when unset).
std::string Setting();

// The lines, one per line, for failure messages.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "  " + l + "\n";
    return out.empty() ? "  (nothing said)\n" : out;
}

}  // namespace diag_test
