// The diagnostic channel on the host: the setting from the environment, lines to stderr.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/diag.h"

namespace orv::diag {

const char* ReadSetting(char* room, int size) {
    const char* value = getenv("ORVANE_DEBUG");
    if (!value) return "";
    snprintf(room, static_cast<size_t>(size), "%s", value);
    return room;
}

void WriteLine(const char* line) {
    fputs(line, stderr);
    fflush(stderr);
}

}  // namespace orv::diag
