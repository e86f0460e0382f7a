// The capture on the host: stderr goes into a temporary file while the capture lives, and the
// library's lines ("orvane[...]: ...") are read back from it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "diag_capture.h"

namespace diag_test {

struct Capture::State {
    int saved = -1;
    FILE* file = nullptr;
};

Capture::Capture() : state_(new State) {
    fflush(stderr);
    state_->file = tmpfile();
    state_->saved = dup(2);
    if (state_->file) dup2(fileno(state_->file), 2);
}

Capture::~Capture() {
    fflush(stderr);
    if (state_->saved >= 0) {
        dup2(state_->saved, 2);
        close(state_->saved);
    }
    if (state_->file) {
        // Whatever else went to stderr meanwhile (a sanitizer's report) reaches it after all.
        rewind(state_->file);
        char line[1024];
        while (fgets(line, sizeof line, state_->file))
            if (strncmp(line, "orvane[", 7) != 0) fputs(line, stderr);
        fclose(state_->file);
    }
    delete state_;
}

std::vector<std::string> Capture::Lines() {
    std::vector<std::string> lines;
    fflush(stderr);
    if (!state_->file) return lines;
    rewind(state_->file);
    char line[1024];
    while (fgets(line, sizeof line, state_->file)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        // Only the library's lines: a sanitizer's report would show on its own.
        if (l.rfind("orvane[", 0) == 0) lines.push_back(l);
    }
    fseek(state_->file, 0, SEEK_END);
    return lines;
}

std::string Setting() {
    const char* value = getenv("ORVANE_DEBUG");
    return value ? value : "";
}

}  // namespace diag_test
