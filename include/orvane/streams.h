// Input and output streams over files and memory, and the raw file functions over Win32 handles.
//
// Image filters, sound loading and the compression passes take these objects as arguments, so
// the order of the virtual operations below is an interface shared with separately built
// libraries: never reorder, insert or remove one. None of the classes has a C++ virtual
// destructor; slot 0 is the deleting destructor that takes flags.
//
// Positions, lengths and offsets are signed 32-bit byte counts. Seek modes: 0 from the start of
// the stream, 1 from the current position, 2 from the end. Every fallible operation returns a
// stream status: 0 or one of the STREAM_ERR_ codes of orvane/types.h.
#pragma once

#include "orvane/types.h"

typedef uint32_t StreamStatus;

#ifdef __cplusplus
// The abstract input stream.
class CInputFile {
public:
    CInputFile();
    CInputFile(const CInputFile& other);
    ~CInputFile();
    CInputFile& operator=(const CInputFile& other);

    // Runs the destructor; bit 0 of flags also frees the object's memory. Returns the object.
    virtual void* DeletingDestructor(unsigned int flags);
    // Destroys and frees the object; does nothing for a null object.
    virtual void Delete();
    // Reads like Read and stores how far the position advanced.
    virtual StreamStatus ReadCounted(void* dst, int size, int* bytesRead) = 0;
    // Exact read: a shortfall delivers every byte there is and returns STREAM_ERR_EOF.
    virtual StreamStatus Read(void* dst, int size) = 0;
    virtual StreamStatus ReadByte(uint8_t* out) = 0;
    // Typed reads write *out only on success. Arrays: BE variants swap each element in place.
    virtual StreamStatus ReadUInt16(uint16_t* out);
    virtual StreamStatus ReadUInt32(uint32_t* out);
    virtual StreamStatus ReadUInt16BE(uint16_t* out);
    virtual StreamStatus ReadUInt32BE(uint32_t* out);
    virtual StreamStatus ReadInt32(int32_t* out);
    virtual StreamStatus ReadInt32BE(int32_t* out);
    virtual StreamStatus ReadUInt16Array(uint16_t* dst, int count);
    virtual StreamStatus ReadUInt32Array(uint32_t* dst, int count);
    virtual StreamStatus ReadInt32Array(int32_t* dst, int count);
    virtual StreamStatus ReadUInt16ArrayBE(uint16_t* dst, int count);
    virtual StreamStatus ReadUInt32ArrayBE(uint32_t* dst, int count);
    virtual StreamStatus ReadInt32ArrayBE(int32_t* dst, int count);
    virtual int GetPosition() = 0;
    virtual int GetLength() = 0;
    // Returns the new position.
    virtual int Seek(int offset, int mode) = 0;
    virtual StreamStatus Attach(HANDLE h) = 0;
    // Gives the handle back to the caller (-1 when none).
    virtual HANDLE Detach() = 0;
    // A block of size bytes read from the stream, or null; release it with FreeBlock.
    virtual void* ReadBlock(int size);
    virtual void FreeBlock(void* p);
    virtual const char* GetFileName() = 0;
    virtual const OrvChar16* GetFileNameW() = 0;
};

// Reads a file, or a byte range of it, through a 16384-byte read-ahead buffer.
class CInputBufFile : public CInputFile {
public:
    enum { kBufferSize = 16384 };

    CInputBufFile();
    CInputBufFile(const CInputBufFile& other);
    ~CInputBufFile();
    CInputBufFile& operator=(const CInputBufFile& other);

    void* DeletingDestructor(unsigned int flags) override;
    StreamStatus ReadCounted(void* dst, int size, int* bytesRead) override;
    StreamStatus Read(void* dst, int size) override;
    StreamStatus ReadByte(uint8_t* out) override;
    int GetPosition() override;
    int GetLength() override;
    int Seek(int offset, int mode) override;
    // Reads from the handle's current file pointer on; the handle stays the caller's.
    StreamStatus Attach(HANDLE h) override;
    HANDLE Detach() override;
    const char* GetFileName() override;
    const OrvChar16* GetFileNameW() override;

    // Opening by name makes the stream own (and close) the handle.
    StreamStatus Open(const char* name);
    StreamStatus OpenW(const OrvChar16* name);
    StreamStatus OpenRange(const char* name, int offset, int length);
    StreamStatus OpenRangeW(const OrvChar16* name, int offset, int length);
    // Bytes offset .. offset + length of the file; length 0 reads without a limit.
    StreamStatus AttachRange(HANDLE h, int offset, int length);
    // Attach through the virtual table.
    StreamStatus AttachFile(HANDLE h);

    HANDLE handle;         // -1 when none
    int position;          // file offset of the next byte the caller receives
    uint8_t* buffer;       // kBufferSize bytes, from the first attach until destruction
    uint8_t* readPointer;  // next unread byte in buffer
    int available;         // unread bytes left in buffer
    OrvChar16* nameW;
    char* nameA;
    int rangeStart;   // file offset of the stream's byte 0
    int rangeLength;  // 0: no limit for reads
};

// Reads a block of memory.
class CInputMemFile : public CInputFile {
public:
    CInputMemFile();
    CInputMemFile(const CInputMemFile& other);
    ~CInputMemFile();
    CInputMemFile& operator=(const CInputMemFile& other);

    void* DeletingDestructor(unsigned int flags) override;
    StreamStatus ReadCounted(void* dst, int size, int* bytesRead) override;
    StreamStatus Read(void* dst, int size) override;
    StreamStatus ReadByte(uint8_t* out) override;
    int GetPosition() override;
    int GetLength() override;
    int Seek(int offset, int mode) override;
    // The trivial operations are inline so that calls the compiler binds directly need no
    // exported entry of their own.
    StreamStatus Attach(HANDLE) override { return 0; }
    HANDLE Detach() override;
    // Hands out a pointer into the block (no copy) and moves past it.
    void* ReadBlock(int size) override;
    void FreeBlock(void*) override {}
    const char* GetFileName() override { return nullptr; }
    const OrvChar16* GetFileNameW() override { return nullptr; }

    // A block of the stream's own, freed on destruction; the caller fills it.
    StreamStatus Allocate(int size);
    // Reads the caller's block, which stays the caller's.
    StreamStatus AttachMemory(void* data, int size);

    uint8_t* base;
    uint8_t* current;
    int position;
    int remaining;
    int owned;  // 1: the stream frees base on destruction
};

// The abstract output stream.
class COutputFile {
public:
    COutputFile();
    COutputFile(const COutputFile& other);
    ~COutputFile();
    COutputFile& operator=(const COutputFile& other);

    virtual void* DeletingDestructor(unsigned int flags);
    virtual StreamStatus Write(const void* src, int size) = 0;
    virtual StreamStatus Flush() = 0;
    virtual int GetLength() = 0;
    virtual int GetPosition() = 0;
    virtual int Seek(int offset, int mode) = 0;
    virtual const char* GetFileName() = 0;
    virtual const OrvChar16* GetFileNameW() = 0;

    // Write the value in the named byte order.
    StreamStatus WriteUInt16(const uint16_t& v);
    StreamStatus WriteUInt32(const uint32_t& v);
    StreamStatus WriteUInt16BE(const uint16_t& v);
    StreamStatus WriteUInt32BE(const uint32_t& v);
};

// Writes a file through a caller-sized write-behind buffer. Buffering is active only while
// appending at the end; writes in the middle of the file go straight to the system.
class COutputBufFile : public COutputFile {
public:
    COutputBufFile();
    COutputBufFile(const COutputBufFile& other);
    ~COutputBufFile();
    COutputBufFile& operator=(const COutputBufFile& other);

    void* DeletingDestructor(unsigned int flags) override;
    StreamStatus Write(const void* src, int size) override;
    StreamStatus Flush() override;
    int GetLength() override;
    int GetPosition() override;
    int Seek(int offset, int mode) override;
    const char* GetFileName() override;
    const OrvChar16* GetFileNameW() override;

    // Creates or truncates the file, which the stream then owns. A buffer size of 0 or less,
    // or a buffer that cannot be allocated, makes the stream write unbuffered.
    StreamStatus Create(const char* name, int bufferSize);
    StreamStatus CreateW(const OrvChar16* name, int bufferSize);
    // Writes to the caller's handle, which the stream never closes.
    StreamStatus AttachHandle(HANDLE h, int bufferSize);

    HANDLE handle;  // -1 when none
    OrvChar16* nameW;
    uint8_t* buffer;
    uint8_t* writePointer;
    int pending;  // bytes in buffer not yet written to the file
    int bufferSize;
    int buffering;  // 1 while writes collect in buffer
    char* nameA;
};

// Writes into a memory block: growable (the stream's own) or fixed (the caller's).
class COutputMemFile : public COutputFile {
public:
    COutputMemFile();
    COutputMemFile(const COutputMemFile& other);
    ~COutputMemFile();
    COutputMemFile& operator=(const COutputMemFile& other);

    void* DeletingDestructor(unsigned int flags) override;
    StreamStatus Write(const void* src, int size) override;
    StreamStatus Flush() override { return 0; }
    int GetLength() override;
    int GetPosition() override;
    int Seek(int offset, int mode) override;
    const char* GetFileName() override { return nullptr; }
    const OrvChar16* GetFileNameW() override { return nullptr; }

    // A growable block of initialSize bytes that grows in steps of initialSize (512 for 0).
    StreamStatus Allocate(int initialSize);
    // The caller's block of size bytes; a write past it fails with STREAM_ERR_FULL.
    StreamStatus AttachMemory(void* buffer, int size);
    // Hands the block (trimmed to the bytes written) to the caller, who frees it; the stream
    // is left empty.
    void* DetachBuffer();

    uint8_t* base;
    uint8_t* writePointer;
    int capacity;  // bytes allocated
    int size;      // the largest end offset ever written
    int growStep;
    int growable;  // 1: the stream owns the block and may reallocate it
};

#endif  // __cplusplus

ORVANE_EXTERN_C_BEGIN
// Heap streams, default-constructed, destroyed with Delete; null when out of memory.
ORVANE_API CInputBufFile* ORVANE_CDECL NewInputBufFile(void);
ORVANE_API CInputMemFile* ORVANE_CDECL NewInputMemFile(void);

// Raw file functions. Handles are Win32 handles; -1 means none. Blocks that FileReadBlock32,
// FileReadBlock16 and FileReadString16 return belong to the caller, who frees them.
ORVANE_API BOOL ORVANE_CDECL FileCloseHandle(HANDLE h);
// Creates or truncates a file for reading and writing, unshared.
ORVANE_API HANDLE ORVANE_CDECL FileCreate(const char* name);
ORVANE_API HANDLE ORVANE_CDECL FileCreateW(const OrvChar16* name);
// 1 when a file search for the name finds a match (so a wildcard pattern that matches counts).
ORVANE_API int ORVANE_CDECL FileExists(const char* name);
ORVANE_API int ORVANE_CDECL FileExistsW(const OrvChar16* name);
ORVANE_API int ORVANE_CDECL FileGetLength(HANDLE h);
ORVANE_API int ORVANE_CDECL FileGetPosition(HANDLE h);
// Opens an existing file. mode 1: write only, unshared; 2: read and write; else read. Sharing
// for modes other than 1: bit 0x10 or 0x20 none, else bit 0x40 read and write, else read.
ORVANE_API HANDLE ORVANE_CDECL FileOpen(const char* name, int mode);
ORVANE_API HANDLE ORVANE_CDECL FileOpenW(const OrvChar16* name, int mode);
ORVANE_API StreamStatus ORVANE_CDECL FileRead(HANDLE h, void* dst, int size);
// Bytes read, or -1 when the system read failed.
ORVANE_API int ORVANE_CDECL FileReadCount(HANDLE h, void* dst, int size);
// A block preceded by its little-endian 32-bit (or 16-bit) length.
ORVANE_API StreamStatus ORVANE_CDECL FileReadBlock32(HANDLE h, void** out);
ORVANE_API StreamStatus ORVANE_CDECL FileReadBlock16(HANDLE h, void** out);
// A string preceded by its 16-bit length; the result is zero-terminated.
ORVANE_API StreamStatus ORVANE_CDECL FileReadString16(HANDLE h, char** out);
ORVANE_API int ORVANE_CDECL FileSeekBegin(HANDLE h, int distance);
ORVANE_API int ORVANE_CDECL FileSeekCurrent(HANDLE h, int distance);
ORVANE_API int ORVANE_CDECL FileSeekEnd(HANDLE h, int distance);
ORVANE_API StreamStatus ORVANE_CDECL FileWrite(HANDLE h, const void* src, int size);

// The virtual tables of the stream classes (the address of slot 0).
ORVANE_API extern const void* const _vtbl_CInputFile[];
ORVANE_API extern const void* const _vtbl_CInputBufFile[];
ORVANE_API extern const void* const _vtbl_CInputMemFile[];
ORVANE_API extern const void* const _vtbl_COutputFile[];
ORVANE_API extern const void* const _vtbl_COutputBufFile[];
ORVANE_API extern const void* const _vtbl_COutputMemFile[];
ORVANE_EXTERN_C_END
