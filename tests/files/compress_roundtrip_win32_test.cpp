// Compression between every pair of input and output stream kinds, and the forms over open
// files and memory blocks: the same compressed bytes whatever the streams, and the original back.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <vector>

#include "files/stream_test_util.h"
#include "orvane/compression.h"

namespace {

using stream_test::Contents;
using stream_test::Pattern;
using stream_test::ReadWholeFile;
using stream_test::TempDir;
using stream_test::Text;

enum InputKind { kInBufFile, kInBufRange, kInMem };
// kOutMemGrowable is a stream with no block attached; kOutMemFixed writes into a block of exactly
// the size the test gives, so there the output has to fit.
enum OutputKind { kOutBufFile, kOutMemGrowable, kOutMemFixed };

// The classes have no C++ virtual destructor: they are destroyed through slot 0.
struct DestroyThroughTable {
    // Being a template, the one deleter type serves each stream class, which lets a StreamPtr to a
    // concrete class move into a StreamPtr to its base.
    template <typename T>
    void operator()(T* stream) const {
        // The objects come from new and the smart pointer frees nothing itself, so this call has
        // to destroy the object and release its memory.
        stream->DeletingDestructor(1);
    }
};
template <typename T>
using StreamPtr = std::unique_ptr<T, DestroyThroughTable>;

// Junk around the data of a range, so that reading outside it shows.
constexpr int kRangeOffset = 777;

class Source {
public:
    Source(InputKind kind, const std::vector<uint8_t>& data, TempDir& dir, const std::wstring& leaf) : data_(data) {
        if (kind == kInMem) {
            StreamPtr<CInputMemFile> mem(new CInputMemFile);
            // The stream is given the member copy, so the caller's vector may go away before the
            // Source does.
            mem->AttachMemory(data_.data(), static_cast<int>(data_.size()));
            stream_ = std::move(mem);
            return;
        }
        std::vector<uint8_t> file = data;
        if (kind == kInBufRange) {
            // A one-byte sample, for example, gives a file of 777 + 1 + 3000 bytes with the sample
            // at offset 777.
            file = Pattern(kRangeOffset, 5);
            file.insert(file.end(), data.begin(), data.end());
            const std::vector<uint8_t> after = Pattern(3000, 6);
            file.insert(file.end(), after.begin(), after.end());
        }
        const std::wstring name = dir.Write(leaf, file);
        StreamPtr<CInputBufFile> buf(new CInputBufFile);
        StreamStatus s = kind == kInBufRange
                             ? buf->OpenRangeW(name.c_str(), kRangeOffset, static_cast<int>(data.size()))
                             : buf->OpenW(name.c_str());
        // The ASSERT forms return from the function and cannot be used in a constructor, so a
        // failed open is only recorded here and the test goes on.
        EXPECT_EQ(s, 0u);
        stream_ = std::move(buf);
    }
    CInputFile* get() { return stream_.get(); }

private:
    // Declared before stream_ and so destroyed after it: a memory stream is attached to this block
    // for its whole life.
    std::vector<uint8_t> data_;
    StreamPtr<CInputFile> stream_;
};

class Sink {
public:
    // room only matters to kOutMemFixed. It has to cover the whole output: the test passes
    // PackedRoom when compressing and the exact original size when decompressing.
    Sink(OutputKind kind, size_t room, TempDir& dir, const std::wstring& leaf) : kind_(kind), room_(room) {
        if (kind == kOutBufFile) {
            name_ = dir.Name(leaf);
            StreamPtr<COutputBufFile> buf(new COutputBufFile);
            EXPECT_EQ(buf->CreateW(name_.c_str(), 4096), 0u);
            stream_ = std::move(buf);
        } else {
            StreamPtr<COutputMemFile> mem(new COutputMemFile);
            // For the empty sample the decompressing sink attaches a block of length 0, whose
            // pointer may be null.
            if (kind == kOutMemFixed) mem->AttachMemory(room_.data(), static_cast<int>(room_.size()));
            stream_ = std::move(mem);
        }
    }
    COutputFile* get() { return stream_.get(); }
    // Everything written; closes a file first.
    std::vector<uint8_t> Bytes() {
        if (kind_ == kOutBufFile) {
            // Destroying the stream closes the file, so that its last bytes can be read back. From
            // here on get() gives null, so Bytes has to come after the pass.
            stream_.reset();
            return ReadWholeFile(name_);
        }
        // Both memory kinds were made as COutputMemFile, which makes this downcast valid.
        return Contents(*static_cast<COutputMemFile*>(stream_.get()));
    }

private:
    OutputKind kind_;
    std::vector<uint8_t> room_;
    std::wstring name_;
    StreamPtr<COutputFile> stream_;
};

// An upper bound of what deflate makes of n bytes.
size_t PackedRoom(size_t n) { return n + n / 1000 + 64; }

// Makes the reference bytes. The level, 6, has to stay the one the tests pass, or their output no
// longer equals it.
std::vector<uint8_t> MemoryToMemory(const std::vector<uint8_t>& data) {
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()));
    COutputMemFile out;
    EXPECT_EQ(CompressStream(&out, &in, static_cast<int>(data.size()), 6), 0u);
    return Contents(out);
}

std::vector<std::vector<uint8_t>> Samples() {
    // The last sample has 120000 bytes, text followed by noise, so that one stream holds both
    // sorts of data. The handle test picks it by its index, 2.
    std::vector<uint8_t> mixed = Text(100000);
    const std::vector<uint8_t> noise = Pattern(20000);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    return {std::vector<uint8_t>(), Pattern(1), mixed};
}

TEST(CompressRoundTrip, EveryPairOfStreamKindsGivesTheSameBytesAndTheOriginalBack) {
    TempDir dir;
    int file = 0;
    for (const std::vector<uint8_t>& data : Samples()) {
        const std::vector<uint8_t> reference = MemoryToMemory(data);
        for (InputKind in : {kInBufFile, kInBufRange, kInMem}) {
            for (OutputKind out : {kOutBufFile, kOutMemGrowable, kOutMemFixed}) {
                SCOPED_TRACE(testing::Message() << data.size() << " bytes, input " << in << ", output " << out);
                // The counter runs on over all three loops, so no two combinations share a file
                // name in the one TempDir.
                const std::wstring tag = std::to_wstring(file++);
                Source plain(in, data, dir, L"plain" + tag);
                // For the largest sample the room is 120000 + 120 + 64 = 120184 bytes, for the
                // empty one 64.
                Sink packedSink(out, PackedRoom(data.size()), dir, L"packed" + tag);
                ASSERT_EQ(CompressStream(packedSink.get(), plain.get(), static_cast<int>(data.size()), 6), 0u);
                const std::vector<uint8_t> packed = packedSink.Bytes();
                EXPECT_EQ(packed, reference);

                Source packedSource(in, packed, dir, L"packedin" + tag);
                // The room is exactly the original size, so a fixed block has to do without a
                // spare byte.
                Sink back(out, data.size(), dir, L"back" + tag);
                ASSERT_EQ(DecompressStream(back.get(), packedSource.get(), static_cast<int>(packed.size())), 0u);
                EXPECT_EQ(back.Bytes(), data);
            }
        }
    }
}

enum HandleForm { kMemoryToFile, kFileToFile };

// The forms over handles read and write at the handles' file pointers and leave them open.
TEST(CompressRoundTrip, HandleFormsRoundTripAndLeaveTheHandlesOpen) {
    TempDir dir;
    const std::vector<uint8_t> data = Samples()[2];
    const std::vector<uint8_t> reference = MemoryToMemory(data);
    const int n = static_cast<int>(data.size());
    for (HandleForm form : {kMemoryToFile, kFileToFile}) {
        SCOPED_TRACE(form);
        const std::wstring tag = std::to_wstring(form);
        const std::wstring plainName = dir.Write(L"plain" + tag, data);
        const std::wstring packedName = dir.Name(L"packed" + tag);
        HANDLE packedOut = FileCreateW(packedName.c_str());
        ASSERT_EQ(FileWrite(packedOut, "HDR", 3), 0u);  // compressed data after a header of the caller's
        if (form == kMemoryToFile) {
            EXPECT_EQ(CompressMemoryToFile(packedOut, data.data(), n, 6), 0u);
        } else {
            HANDLE plainIn = FileOpenW(plainName.c_str(), 0);
            // -1 stands for the whole file's size, which fits here because the handle was just
            // opened and nothing has been read from it.
            EXPECT_EQ(CompressFile(packedOut, plainIn, -1, 6), 0u);
            EXPECT_TRUE(FileCloseHandle(plainIn));
        }
        // Asking the handle for its position shows that it is still open, and that the output is
        // the 3 header bytes plus the reference and nothing more.
        EXPECT_EQ(FileGetPosition(packedOut), static_cast<int>(3 + reference.size()));
        EXPECT_TRUE(FileCloseHandle(packedOut));
        std::vector<uint8_t> packed = ReadWholeFile(packedName);
        // Keeps the erase below inside the vector if the file came out shorter than the header.
        ASSERT_GE(packed.size(), 3u);
        packed.erase(packed.begin(), packed.begin() + 3);
        EXPECT_EQ(packed, reference);

        const int packedSize = static_cast<int>(packed.size());
        const std::wstring backName = dir.Name(L"back" + tag);
        HANDLE backOut = FileCreateW(backName.c_str());
        if (form == kMemoryToFile) {
            EXPECT_EQ(DecompressMemoryToFile(backOut, packed.data(), packedSize), 0u);
        } else {
            HANDLE packedIn = FileOpenW(packedName.c_str(), 0);
            // Steps over the header. The size is passed explicitly, since -1 would count the
            // header's 3 bytes as well and ask for more than is left.
            FileSeekBegin(packedIn, 3);
            EXPECT_EQ(DecompressFile(backOut, packedIn, packedSize), 0u);
            // The same file into memory.
            FileSeekBegin(packedIn, 3);
            // This form takes no capacity, so the caller's block has to be large enough. The spare
            // bytes of 0xEE show a write past the end of the data.
            std::vector<uint8_t> memory(data.size() + 16, 0xEE);
            EXPECT_EQ(DecompressFileToMemory(memory.data(), packedIn, packedSize), 0u);
            EXPECT_TRUE(std::equal(data.begin(), data.end(), memory.begin()));
            EXPECT_EQ(memory[data.size()], 0xEE);
            EXPECT_TRUE(FileCloseHandle(packedIn));
        }
        EXPECT_TRUE(FileCloseHandle(backOut));
        EXPECT_EQ(ReadWholeFile(backName), data);
    }
}

TEST(CompressRoundTrip, HandleFormsReportFailures) {
    TempDir dir;
    const std::vector<uint8_t> data = Text(30000);
    const std::vector<uint8_t> packed = MemoryToMemory(data);
    const std::wstring name = dir.Write(L"packed", packed);
    // This one handle first serves as a destination that refuses writes and then, rewound before
    // each call, as the source.
    HANDLE readOnly = FileOpenW(name.c_str(), 0);
    // Writing into a handle without write access; the last buffered bytes count too.
    EXPECT_EQ(CompressMemoryToFile(readOnly, data.data(), 100, 6), STREAM_ERR_WRITE);
    EXPECT_EQ(DecompressMemoryToFile(readOnly, packed.data(), static_cast<int>(packed.size())), STREAM_ERR_WRITE);
    // Truncated data from a file.
    std::vector<uint8_t> memory(data.size());
    FileSeekBegin(readOnly, 0);
    // Every byte asked for is in the file, so the failure comes from inflating, not from reading:
    // the compressed data stops 10 bytes early.
    EXPECT_EQ(DecompressFileToMemory(memory.data(), readOnly, static_cast<int>(packed.size()) - 10), STREAM_ERR_FAILED);
    // More source bytes asked for than the file holds.
    FileSeekBegin(readOnly, 0);
    // Here the read itself comes up short, which has a status of its own.
    EXPECT_EQ(DecompressFileToMemory(memory.data(), readOnly, static_cast<int>(packed.size()) + 10), STREAM_ERR_EOF);
    // size -1 asks for the whole file's size, also from a later file pointer, which is not there.
    FileSeekBegin(readOnly, 1);
    // One byte has been stepped over, so one byte fewer is left than the size asked for.
    EXPECT_EQ(DecompressFileToMemory(memory.data(), readOnly, -1), STREAM_ERR_EOF);
    EXPECT_TRUE(FileCloseHandle(readOnly));
}

}  // namespace
