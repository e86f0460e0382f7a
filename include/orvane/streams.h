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
    // An input stream with nothing attached (derived classes give it a source).
    CInputFile();
    // Copies the base state.
    CInputFile(const CInputFile& other);
    // Destroys the base part.
    ~CInputFile();
    // Copies the base state; returns this stream.
    CInputFile& operator=(const CInputFile& other);

    // Runs the destructor; bit 0 of flags also frees the object's memory. Returns the object.
    virtual void* DeletingDestructor(unsigned int flags);
    // Destroys and frees the object; does nothing for a null object.
    virtual void Delete();
    // Reads like Read and stores how far the position advanced.
    virtual StreamStatus ReadCounted(void* dst, int size, int* bytesRead) = 0;
    // Exact read: a shortfall delivers every byte there is and returns STREAM_ERR_EOF.
    virtual StreamStatus Read(void* dst, int size) = 0;
    // Reads one byte; STREAM_ERR_EOF at the end.
    virtual StreamStatus ReadByte(uint8_t* out) = 0;
    // Typed reads write *out only on success. Arrays: BE variants swap each element in place.
    virtual StreamStatus ReadUInt16(uint16_t* out);
    // Reads a little-endian 32-bit value.
    virtual StreamStatus ReadUInt32(uint32_t* out);
    // Reads a big-endian 16-bit value.
    virtual StreamStatus ReadUInt16BE(uint16_t* out);
    // Reads a big-endian 32-bit value.
    virtual StreamStatus ReadUInt32BE(uint32_t* out);
    // Reads a little-endian signed 32-bit value.
    virtual StreamStatus ReadInt32(int32_t* out);
    // Reads a big-endian signed 32-bit value.
    virtual StreamStatus ReadInt32BE(int32_t* out);
    // Reads count little-endian 16-bit values.
    virtual StreamStatus ReadUInt16Array(uint16_t* dst, int count);
    // Reads count little-endian 32-bit values.
    virtual StreamStatus ReadUInt32Array(uint32_t* dst, int count);
    // Reads count little-endian signed 32-bit values.
    virtual StreamStatus ReadInt32Array(int32_t* dst, int count);
    // Reads count big-endian 16-bit values.
    virtual StreamStatus ReadUInt16ArrayBE(uint16_t* dst, int count);
    // Reads count big-endian 32-bit values.
    virtual StreamStatus ReadUInt32ArrayBE(uint32_t* dst, int count);
    // Reads count big-endian signed 32-bit values.
    virtual StreamStatus ReadInt32ArrayBE(int32_t* dst, int count);
    // The position: bytes from the stream's start to the next byte read.
    virtual int GetPosition() = 0;
    // The stream's length in bytes.
    virtual int GetLength() = 0;
    // Returns the new position.
    virtual int Seek(int offset, int mode) = 0;
    // Reads from an open file handle (what memory streams ignore); a stream status.
    virtual StreamStatus Attach(HANDLE h) = 0;
    // Gives the handle back to the caller (-1 when none).
    virtual HANDLE Detach() = 0;
    // A block of size bytes read from the stream, or null; release it with FreeBlock.
    virtual void* ReadBlock(int size);
    // Frees a block from ReadBlock (null is ignored).
    virtual void FreeBlock(void* p);
    // The name the stream was opened with (ANSI), or null.
    virtual const char* GetFileName() = 0;
    // The name the stream was opened with (UTF-16), or null.
    virtual const OrvChar16* GetFileNameW() = 0;
};

// Reads a file, or a byte range of it, through a 16384-byte read-ahead buffer.
class CInputBufFile : public CInputFile {
public:
    enum { kBufferSize = 16384 };

    // A buffered file stream with no file; Open, OpenRange or Attach give it one.
    CInputBufFile();
    // A member-wise copy: both objects then hold the same handle, buffer and names, and each
    // destructor frees them, so at most one of the two may be destroyed.
    CInputBufFile(const CInputBufFile& other);
    // Closes a file it opened by name (an attached handle stays open) and frees the buffer.
    ~CInputBufFile();
    // Member-wise, as the copy constructor: what this stream held is not released first.
    CInputBufFile& operator=(const CInputBufFile& other);

    // Slot 0: runs the destructor and, with flags bit 0, frees the memory. Returns the object.
    void* DeletingDestructor(unsigned int flags) override;
    StreamStatus ReadCounted(void* dst, int size, int* bytesRead) override;
    StreamStatus Read(void* dst, int size) override;
    StreamStatus ReadByte(uint8_t* out) override;
    int GetPosition() override;
    int GetLength() override;
    int Seek(int offset, int mode) override;
    // Reads from the handle's current file pointer on; the handle stays the caller's.
    StreamStatus Attach(HANDLE h) override;
    // Lets go of the handle and returns it (-1 when none); the stream is left without a file.
    HANDLE Detach() override;
    const char* GetFileName() override;
    const OrvChar16* GetFileNameW() override;

    // Opening by name makes the stream own (and close) the handle.
    // Opens the named file (ANSI) for reading; STREAM_ERR_OPEN when it cannot.
    StreamStatus Open(const char* name);
    // Open with a UTF-16 name.
    StreamStatus OpenW(const OrvChar16* name);
    // Opens the named file and reads only bytes offset .. offset + length of it (length 0: to the
    // end), as a stream of its own that starts at 0.
    StreamStatus OpenRange(const char* name, int offset, int length);
    // OpenRange with a UTF-16 name.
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
    // A memory stream with no block; Allocate or AttachMemory give it one.
    CInputMemFile();
    // A member-wise copy: both read the same block; when the first owns it (Allocate), both would
    // free it, so at most one of the two may be destroyed.
    CInputMemFile(const CInputMemFile& other);
    // Frees a block of its own (Allocate).
    ~CInputMemFile();
    // Member-wise, as the copy constructor: a block of its own is not freed first.
    CInputMemFile& operator=(const CInputMemFile& other);

    // Slot 0: runs the destructor and, with flags bit 0, frees the memory. Returns the object.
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
    // Memory streams have no handle: returns -1.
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
    // An output stream with nothing attached (derived classes give it a target).
    COutputFile();
    // Copies the base state.
    COutputFile(const COutputFile& other);
    // Destroys the base part.
    ~COutputFile();
    // Copies the base state; returns this stream.
    COutputFile& operator=(const COutputFile& other);

    // Slot 0: runs the destructor and, with flags bit 0, frees the memory. Returns the object.
    virtual void* DeletingDestructor(unsigned int flags);
    // Writes size bytes at the position; a stream status (STREAM_ERR_WRITE, STREAM_ERR_DISKFULL,
    // STREAM_ERR_FULL ...).
    virtual StreamStatus Write(const void* src, int size) = 0;
    // Writes out whatever is buffered.
    virtual StreamStatus Flush() = 0;
    // The length of what was written, buffered bytes included.
    virtual int GetLength() = 0;
    // The position of the next byte written.
    virtual int GetPosition() = 0;
    // Moves the position (mode 0 start, 1 current, 2 end); returns the new position.
    virtual int Seek(int offset, int mode) = 0;
    // The name the stream was created with (ANSI), or null.
    virtual const char* GetFileName() = 0;
    // The name the stream was created with (UTF-16), or null.
    virtual const OrvChar16* GetFileNameW() = 0;

    // Write the value in the named byte order.
    StreamStatus WriteUInt16(const uint16_t& v);
    // Writes v as 4 little-endian bytes.
    StreamStatus WriteUInt32(const uint32_t& v);
    // Writes v as 2 big-endian bytes.
    StreamStatus WriteUInt16BE(const uint16_t& v);
    // Writes v as 4 big-endian bytes.
    StreamStatus WriteUInt32BE(const uint32_t& v);
};

// Writes a file through a caller-sized write-behind buffer. Buffering is active only while
// appending at the end; writes in the middle of the file go straight to the system.
class COutputBufFile : public COutputFile {
public:
    // A buffered file output with no file; Create or AttachHandle give it one.
    COutputBufFile();
    // A member-wise copy: both objects then hold the same handle, buffer and names, and each
    // destructor frees them, so at most one of the two may be destroyed.
    COutputBufFile(const COutputBufFile& other);
    // Flushes, closes a file it created (an attached handle stays open) and frees the buffer.
    ~COutputBufFile();
    // Member-wise, as the copy constructor: what this stream held is not flushed or released first.
    COutputBufFile& operator=(const COutputBufFile& other);

    // Slot 0: runs the destructor and, with flags bit 0, frees the memory. Returns the object.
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
    // Create with a UTF-16 name.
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
    // A memory output with no block; Allocate or AttachMemory give it one.
    COutputMemFile();
    // A member-wise copy: both write the same block; a growable one would be freed by both, so
    // at most one of the two may be destroyed.
    COutputMemFile(const COutputMemFile& other);
    // Frees a block of its own.
    ~COutputMemFile();
    // Member-wise, as the copy constructor: a block of its own is not freed first.
    COutputMemFile& operator=(const COutputMemFile& other);

    // Slot 0: runs the destructor and, with flags bit 0, frees the memory. Returns the object.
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
// A heap memory input stream (see above).
ORVANE_API CInputMemFile* ORVANE_CDECL NewInputMemFile(void);

// Raw file functions. Handles are Win32 handles; -1 means none. Blocks that FileReadBlock32,
// FileReadBlock16 and FileReadString16 return belong to the caller, who frees them.
ORVANE_API BOOL ORVANE_CDECL FileCloseHandle(HANDLE h);
// Creates or truncates a file for reading and writing, unshared.
ORVANE_API HANDLE ORVANE_CDECL FileCreate(const char* name);
// FileCreate with a UTF-16 name; INVALID_HANDLE_VALUE (-1) on failure.
ORVANE_API HANDLE ORVANE_CDECL FileCreateW(const OrvChar16* name);
// 1 when a file search for the name finds a match (so a wildcard pattern that matches counts).
ORVANE_API int ORVANE_CDECL FileExists(const char* name);
// FileExists with a UTF-16 name.
ORVANE_API int ORVANE_CDECL FileExistsW(const OrvChar16* name);
// The file's length in bytes (its pointer is left where it was).
ORVANE_API int ORVANE_CDECL FileGetLength(HANDLE h);
// The file pointer's offset.
ORVANE_API int ORVANE_CDECL FileGetPosition(HANDLE h);
// Opens an existing file. mode 1: write only, unshared; 2: read and write; else read. Sharing
// for modes other than 1: bit 0x10 or 0x20 none, else bit 0x40 read and write, else read.
ORVANE_API HANDLE ORVANE_CDECL FileOpen(const char* name, int mode);
// FileOpen with a UTF-16 name; INVALID_HANDLE_VALUE (-1) on failure.
ORVANE_API HANDLE ORVANE_CDECL FileOpenW(const OrvChar16* name, int mode);
// Reads exactly size bytes: STREAM_ERR_EOF when fewer were there, STREAM_ERR_READ on a failure
// or a negative size.
ORVANE_API StreamStatus ORVANE_CDECL FileRead(HANDLE h, void* dst, int size);
// Bytes read, or -1 when the system read failed.
ORVANE_API int ORVANE_CDECL FileReadCount(HANDLE h, void* dst, int size);
// A block preceded by its little-endian 32-bit (or 16-bit) length.
ORVANE_API StreamStatus ORVANE_CDECL FileReadBlock32(HANDLE h, void** out);
// The same with a 16-bit length.
ORVANE_API StreamStatus ORVANE_CDECL FileReadBlock16(HANDLE h, void** out);
// A string preceded by its 16-bit length; the result is zero-terminated.
ORVANE_API StreamStatus ORVANE_CDECL FileReadString16(HANDLE h, char** out);
// Moves the file pointer to distance from the start; the new offset.
ORVANE_API int ORVANE_CDECL FileSeekBegin(HANDLE h, int distance);
// Moves the file pointer by distance; the new offset.
ORVANE_API int ORVANE_CDECL FileSeekCurrent(HANDLE h, int distance);
// Moves the file pointer to distance from the end; the new offset.
ORVANE_API int ORVANE_CDECL FileSeekEnd(HANDLE h, int distance);
// Writes size bytes; STREAM_ERR_WRITE (or STREAM_ERR_DISKFULL when the disk is full) on failure.
ORVANE_API StreamStatus ORVANE_CDECL FileWrite(HANDLE h, const void* src, int size);

// The virtual tables of the stream classes (the address of slot 0).
ORVANE_API extern const void* const _vtbl_CInputFile[];
// CInputBufFile's.
ORVANE_API extern const void* const _vtbl_CInputBufFile[];
// CInputMemFile's.
ORVANE_API extern const void* const _vtbl_CInputMemFile[];
// COutputFile's.
ORVANE_API extern const void* const _vtbl_COutputFile[];
// COutputBufFile's.
ORVANE_API extern const void* const _vtbl_COutputBufFile[];
// COutputMemFile's.
ORVANE_API extern const void* const _vtbl_COutputMemFile[];
ORVANE_EXTERN_C_END
