// The flat file functions over raw Win32 handles.
#include <stdlib.h>
#include <string.h>

#include "files/stream_alloc.h"
#include "files/stream_names_win32.h"
#include "orvane/streams.h"
#include "orvane/wide.h"

namespace {

// Wraps Win32 file handles in plain functions that turn system results into stream statuses,
// counts or -1. Names given in ANSI are converted to a temporary wide string, which is freed after
// the call. Reads and writes treat a short transfer as an error, except FileReadCount, which
// returns the number of bytes. The block readers take a length field, check it against what is
// left of the file, then allocate and fill a block that the caller must free.
HANDLE OpenExisting(const wchar_t* name, int mode) {
    DWORD access = GENERIC_READ, share = FILE_SHARE_READ;
    if (mode == 1) {
        access = GENERIC_WRITE;
        share = 0;
    } else {
        if (mode == 2) access = GENERIC_READ | GENERIC_WRITE;
        // Either bit of 0x30 makes the open exclusive and wins over 0x40. With none of them,
        // others may read the file but not write it; 0x40 lets them do both.
        if (mode & 0x30)
            share = 0;
        else if (mode & 0x40)
            share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
    return CreateFileW(name, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Seek(HANDLE h, int distance, DWORD method) {
    // A failed call returns 0xFFFFFFFF, which becomes -1 here; offsets from 2 GiB up turn negative
    // as well.
    return static_cast<int>(SetFilePointer(h, distance, nullptr, method));
}

// The bytes between the file pointer and the end, or -1 when the handle cannot tell.
long long BytesLeft(HANDLE h) {
    int position = FileGetPosition(h), length = FileGetLength(h);
    if (position < 0 || length < 0) return -1;
    return static_cast<long long>(length) - position;
}

// A block of `length` bytes after a length field of `fieldSize` bytes; `extra` zeroed bytes
// follow it. A length larger than what is left of the file fails before anything is allocated.
StreamStatus ReadPrefixedBlock(HANDLE h, int fieldSize, size_t extra, void** out) {
    if (!out) return STREAM_ERR_FAILED;
    *out = nullptr;
    uint8_t field[4] = {0, 0, 0, 0};
    if (StreamStatus s = FileRead(h, field, fieldSize)) return s;
    // The field is little-endian, and the bytes a 2-byte field does not fill stay zero: 05 01
    // gives 0x0105, or 261.
    uint32_t length = field[0] | (field[1] << 8) | (field[2] << 16) | (static_cast<uint32_t>(field[3]) << 24);
    // Measured after the field has been read, so it counts only the bytes that can belong to the
    // block.
    long long left = BytesLeft(h);
    // When the remaining size is unknown (-1), only the 2 GiB limit applies, which keeps the cast
    // to int below in range.
    if (length > 0x7FFFFFFFu || (left >= 0 && length > left)) return STREAM_ERR_EOF;
    void* block = orv::files::StreamAlloc(length + extra);
    if (!block) return STREAM_ERR_NOMEM;
    if (extra) memset(static_cast<uint8_t*>(block) + length, 0, extra);
    // A block cut short counts as a failure too; it is freed and the caller's pointer stays null.
    if (StreamStatus s = FileRead(h, block, static_cast<int>(length))) {
        orv::files::StreamFree(block);
        return s;
    }
    *out = block;
    return 0;
}

}  // namespace

extern "C" {

BOOL ORVANE_CDECL FileCloseHandle(HANDLE h) { return CloseHandle(h); }

HANDLE ORVANE_CDECL FileCreateW(const wchar_t* name) {
    // CREATE_ALWAYS empties a file that already exists, and a share mode of 0 keeps others out
    // while it is open.
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE ORVANE_CDECL FileCreate(const char* name) {
    wchar_t* wide = orv::files::AnsiToWideName(name);
    HANDLE h = FileCreateW(wide);
    free(wide);
    return h;
}

// Through the wide-character layer: on its ANSI path a name the code page cannot spell is not
// found rather than matched by the '?' it would become.
int ORVANE_CDECL FileExistsW(const wchar_t* name) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileU(name, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FindClose(search);
    return 1;
}

int ORVANE_CDECL FileExists(const char* name) {
    wchar_t* wide = orv::files::AnsiToWideName(name);
    int exists = wide ? FileExistsW(wide) : 0;
    free(wide);
    return exists;
}

int ORVANE_CDECL FileGetLength(HANDLE h) {
    DWORD here = SetFilePointer(h, 0, nullptr, FILE_CURRENT);
    DWORD end = SetFilePointer(h, 0, nullptr, FILE_END);
    // The length is found by moving the file pointer to the end, so it has to be put back for the
    // next read or write.
    SetFilePointer(h, static_cast<LONG>(here), nullptr, FILE_BEGIN);
    return static_cast<int>(end);
}

int ORVANE_CDECL FileGetPosition(HANDLE h) { return Seek(h, 0, FILE_CURRENT); }

HANDLE ORVANE_CDECL FileOpenW(const wchar_t* name, int mode) { return OpenExisting(name, mode); }

HANDLE ORVANE_CDECL FileOpen(const char* name, int mode) {
    wchar_t* wide = orv::files::AnsiToWideName(name);
    HANDLE h = OpenExisting(wide, mode);
    free(wide);
    return h;
}

StreamStatus ORVANE_CDECL FileRead(HANDLE h, void* dst, int size) {
    if (size < 0) return STREAM_ERR_READ;
    DWORD got = 0;
    if (!ReadFile(h, dst, static_cast<DWORD>(size), &got, nullptr))
        return GetLastError() == ERROR_HANDLE_EOF ? STREAM_ERR_EOF : STREAM_ERR_READ;
    // Bytes that did arrive are left in dst, but the status does not say how many there were.
    return got < static_cast<DWORD>(size) ? STREAM_ERR_EOF : 0;
}

int ORVANE_CDECL FileReadCount(HANDLE h, void* dst, int size) {
    if (size < 0) return -1;
    DWORD got = 0;
    if (!ReadFile(h, dst, static_cast<DWORD>(size), &got, nullptr)) return -1;
    return static_cast<int>(got);
}

StreamStatus ORVANE_CDECL FileReadBlock32(HANDLE h, void** out) { return ReadPrefixedBlock(h, 4, 0, out); }

StreamStatus ORVANE_CDECL FileReadBlock16(HANDLE h, void** out) { return ReadPrefixedBlock(h, 2, 0, out); }

StreamStatus ORVANE_CDECL FileReadString16(HANDLE h, char** out) {
    // The extra zeroed byte ends the string, as the stored text is read by its length and needs no
    // terminator of its own.
    return ReadPrefixedBlock(h, 2, 1, reinterpret_cast<void**>(out));
}

int ORVANE_CDECL FileSeekBegin(HANDLE h, int distance) { return Seek(h, distance, FILE_BEGIN); }

int ORVANE_CDECL FileSeekCurrent(HANDLE h, int distance) { return Seek(h, distance, FILE_CURRENT); }

int ORVANE_CDECL FileSeekEnd(HANDLE h, int distance) { return Seek(h, distance, FILE_END); }

StreamStatus ORVANE_CDECL FileWrite(HANDLE h, const void* src, int size) {
    if (size < 0) return STREAM_ERR_WRITE;
    DWORD put = 0;
    if (!WriteFile(h, src, static_cast<DWORD>(size), &put, nullptr))
        return GetLastError() == ERROR_DISK_FULL ? STREAM_ERR_DISKFULL : STREAM_ERR_WRITE;
    // A write that succeeds but takes fewer bytes than asked is reported as a full disk.
    return put < static_cast<DWORD>(size) ? STREAM_ERR_DISKFULL : 0;
}

}  // extern "C"
