// What reached the PulseAudio null sink of a real-time run (tests/support/pulse-run.sh): parec
// writes it, 48 kHz stereo 32-bit float, to the file named by ORVANE_PULSE_RECORDING for as long
// as the program runs, at the pace of the sink's clock.
#pragma once

#include <windows.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace orvtest {

class PulseRecording {
public:
    // Reads the setting; on failure says what is missing.
    bool Open(std::string* problem) {
        char raw[1024];
        DWORD n = GetEnvironmentVariableA("ORVANE_PULSE_RECORDING", raw, sizeof raw);
        if (n == 0 || n >= sizeof raw) {
            *problem = "no PulseAudio recording (ORVANE_PULSE_RECORDING unset): run through tests/support/pulse-run.sh";
            return false;
        }
        // Wine maps the Linux root to drive Z:.
        path_ = "Z:" + std::string(raw, n);
        for (char& c : path_)
            if (c == '/') c = '\\';
        return true;
    }

    // Interleaved stereo frames recorded so far, from frame `from` on.
    std::vector<float> Read(size_t from = 0) const {
        std::vector<float> samples;
        FILE* f = fopen(path_.c_str(), "rb");
        if (!f) return samples;
        if (from) fseek(f, static_cast<long>(from * 2 * sizeof(float)), SEEK_SET);
        float buffer[4096];
        size_t got;
        while ((got = fread(buffer, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + got);
        fclose(f);
        samples.resize(samples.size() - samples.size() % 2);
        return samples;
    }

    // Frames recorded so far.
    size_t Frames() const {
        WIN32_FILE_ATTRIBUTE_DATA a;
        if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &a)) return 0;
        return static_cast<size_t>(a.nFileSizeLow) / (2 * sizeof(float));
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace orvtest
