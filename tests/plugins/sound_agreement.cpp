// The WAV and Ogg Vorbis plug-ins against files that sox and oggenc wrote at test time
// (make_sound_files.py, run by the test fixture in the working directory), and the same files
// damaged.
//
// WAV must give exactly the samples sox decodes. Vorbis decoders are not bit-exact with each
// other: both compute the inverse transform in floating point, in a different order, so the
// plug-in (stb_vorbis) and oggdec (libvorbis) may round a sample that lies near a half unit
// differently. The tolerance is that rounding: one unit of 16-bit PCM at any sample
// (kVorbisMaxDifference), and such samples rare (mean difference kVorbisMeanDifference; about
// 0.0005 here). The sample counts must agree exactly.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/types.h"
#include "sound_env.h"

namespace {

using namespace sound_plugin_test;

constexpr int kVorbisMaxDifference = 1;
constexpr double kVorbisMeanDifference = 0.01;

Bytes ReadAllOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    std::string name, file;
    int channels = 0, bits = 0, rate = 0;
    bool vorbis() const { return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0; }
};

std::vector<Case> Cases() {
    std::ifstream in("cases.txt");
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Case c;
        if (fields >> c.name >> c.file >> c.channels >> c.bits >> c.rate) cases.push_back(c);
    }
    return cases;
}

TEST(SoundAgreement, WavAndVorbisFilesDecodeToTheToolsOwnSamples) {
    SoundEnv env;
    const std::vector<Case> cases = Cases();
    ASSERT_EQ(cases.size(), 13u) << "cases.txt in the working directory (made by make_sound_files.py)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = ReadAllOf(c.file), reference = ReadAllOf(c.name + ".raw");
        ASSERT_FALSE(file.empty());
        ASSERT_FALSE(reference.empty());
        Decoded d(&env.manager, file);
        ASSERT_NE(d.decoder, nullptr);
        const WAVEFORMATEX* f = d.decoder->GetNativeFormat();
        EXPECT_EQ(int{f->nChannels}, c.channels);
        EXPECT_EQ(int{f->wBitsPerSample}, c.bits);
        EXPECT_EQ(static_cast<int>(f->nSamplesPerSec), c.rate);
        EXPECT_EQ(d.decoder->GetLength(), static_cast<int>(reference.size()));
        Bytes got;
        ASSERT_TRUE(d.ReadAll(&got, 4096 * f->nBlockAlign + f->nBlockAlign));  // pieces across packets
        ASSERT_EQ(got.size(), reference.size());
        if (!c.vorbis()) {
            EXPECT_TRUE(got == reference) << "differs from sox";
            continue;
        }
        const size_t n = got.size() / 2;
        int worst = 0;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            int16_t a, b;
            memcpy(&a, &got[i * 2], 2);
            memcpy(&b, &reference[i * 2], 2);
            const int diff = abs(a - b);
            if (diff > worst) worst = diff;
            sum += diff;
        }
        const double mean = sum / static_cast<double>(n);
        printf("%s: %zu samples, largest difference %d, mean %.4f\n", c.name.c_str(), n, worst, mean);
        EXPECT_LE(worst, kVorbisMaxDifference);
        EXPECT_LE(mean, kVorbisMeanDifference);

        // Seeking back to a frame gives the frames that followed it in the first decode.
        const int frame = static_cast<int>(n / c.channels / 3);
        d.decoder->Seek(frame * f->nBlockAlign);
        Bytes tail;
        ASSERT_TRUE(d.ReadAll(&tail));
        ASSERT_EQ(tail.size(), got.size() - static_cast<size_t>(frame) * f->nBlockAlign);
        int seekWorst = 0;
        for (size_t i = 0; i < tail.size() / 2; ++i) {
            int16_t a, b;
            memcpy(&a, &tail[i * 2], 2);
            memcpy(&b, &got[static_cast<size_t>(frame) * f->nBlockAlign + i * 2], 2);
            if (abs(a - b) > seekWorst) seekWorst = abs(a - b);
        }
        EXPECT_LE(seekWorst, kVorbisMaxDifference) << "after a seek to frame " << frame;
    }
}

// Damaged copies of the real files: every prefix length class, wrong magic, flipped bytes.
// Each is refused with a status or decodes to some bounded amount; none may crash or read
// outside the file (the host build runs this under AddressSanitizer).
TEST(SoundAgreement, DamagedFilesGiveAStatusOrBoundedData) {
    SoundEnv env;
    const std::vector<Case> cases = Cases();
    ASSERT_EQ(cases.size(), 13u);
    int refused = 0, decoded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes good = ReadAllOf(c.file);
        ASSERT_GT(good.size(), 200u);
        const int id = c.vorbis() ? kOgg : kWav;
        std::vector<Bytes> damaged;
        for (size_t n : {size_t{0}, size_t{3}, size_t{27}, size_t{40}, size_t{58}, good.size() / 4, good.size() / 2,
                         good.size() - 1})
            damaged.emplace_back(good.begin(), good.begin() + n);
        Bytes magic = good;
        magic[0] ^= 0x20;
        damaged.push_back(magic);
        uint32_t seed = 12345;
        for (int round = 0; round < 12; ++round) {
            Bytes b = good;
            for (int k = 0; k < 1 + round * 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                b[(seed >> 8) % b.size()] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
            }
            damaged.push_back(b);
        }
        for (const Bytes& b : damaged) {
            const int status = OpenStatus(&env.manager, id, b);
            Decoded d(&env.manager, b);
            if (!d.decoder) {
                ++refused;
                EXPECT_NE(status, 0);
                continue;
            }
            ++decoded;
            Bytes got;
            d.ReadAll(&got);
            EXPECT_LE(got.size(), static_cast<size_t>(d.decoder->GetLength()));
        }
        // A prefix cut inside the header, and a wrong magic, are always refused.
        for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{8}})
            EXPECT_NE(OpenStatus(&env.manager, id, damaged[i]), 0) << "damaged case " << i;
    }
    printf("%d damaged files refused, %d decoded\n", refused, decoded);
}

}  // namespace
