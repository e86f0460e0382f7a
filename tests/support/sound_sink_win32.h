// The ALSA file sink that a listening test plays into (see tests/support/sound_sink.cmake).
// ctest hands the test ALSA_CONFIG_PATH, which points Wine's ALSA driver at a file, and
// ORVANE_SOUND_SINK, the Linux path of that file. The file receives 48 kHz stereo 32-bit float
// frames for as long as the sound device is open, whatever the primary buffer's format.
#pragma once

#include <windows.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace orvtest {

constexpr int kSinkRate = 48000;
constexpr int kSinkChannels = 2;

class SoundSink {
public:
    // Reads the two settings. On failure returns false and says which part of the sink is missing.
    bool Open(std::string* problem) {
        std::string config = Environment("ALSA_CONFIG_PATH"), raw = Environment("ORVANE_SOUND_SINK");
        if (config.empty() || raw.empty()) {
            *problem = "no sound sink (ALSA_CONFIG_PATH" + std::string(config.empty() ? " unset" : "=" + config) +
                       ", ORVANE_SOUND_SINK" + (raw.empty() ? " unset" : "=" + raw) +
                       "): give the test an ALSA file sink with orvane_sound_sink() in its CMakeLists.txt";
            return false;
        }
        if (GetFileAttributesA(DosPath(config).c_str()) == INVALID_FILE_ATTRIBUTES) {
            *problem = "no sound sink (ALSA_CONFIG_PATH=" + config + " does not exist)";
            return false;
        }
        config_ = config;
        path_ = DosPath(raw);
        return true;
    }

    // Removes what an earlier run left, so that only this run's sound can be found.
    bool Clear() { return DeleteFileA(path_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; }

    // Every sample written so far; empty when the file is missing or empty.
    std::vector<float> Read() const {
        std::vector<float> samples;
        FILE* f = fopen(path_.c_str(), "rb");
        if (!f) return samples;
        float buffer[4096];
        size_t got;
        while ((got = fread(buffer, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + got);
        fclose(f);
        samples.resize(samples.size() - samples.size() % kSinkChannels);
        return samples;
    }

    const std::string& config() const { return config_; }
    const std::string& path() const { return path_; }

private:
    static std::string Environment(const char* name) {
        char value[1024];
        DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
        return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
    }

    // Wine maps the Linux root to drive Z:.
    static std::string DosPath(std::string linuxPath) {
        for (char& c : linuxPath)
            if (c == '/') c = '\\';
        return "Z:" + linuxPath;
    }

    std::string config_, path_;
};

}  // namespace orvtest
