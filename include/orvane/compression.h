// Whole deflate and inflate passes between streams, memory blocks and open files, in the zlib
// format (2-byte header, deflate data, Adler-32 trailer, no length prefix).
//
// size is the number of source bytes to consume; -1 means the input stream's GetLength().
// level is the zlib level: -1 (zlib's default) stays, other values are clamped to 0 .. 9.
// Results are stream statuses: read and write errors of the streams come back unchanged, zlib
// failures become STREAM_ERR_NOMEM (out of memory) or STREAM_ERR_FAILED (corrupt data). A
// failure leaves in the destination whatever had been written. Handles stay the caller's and
// are read or written from their current file pointer.
//
// The library also exports zlib's own entry points (adler32, crc32, get_crc_table, deflate*,
// inflate*, zError, zlibVersion) with zlib's signatures: declare them with <zlib.h>.
#pragma once

#include "orvane/streams.h"

ORVANE_EXTERN_C_BEGIN
// Deflates size bytes of the input stream (from its position) into the output stream.
ORVANE_API StreamStatus ORVANE_CDECL CompressStream(COutputFile* out, CInputFile* in, int size, int level);
// Deflates size bytes at data into the open file handle.
ORVANE_API StreamStatus ORVANE_CDECL CompressMemoryToFile(HANDLE out, const void* data, int size, int level);
// Deflates size bytes of the open file `in` into the open file `out`.
ORVANE_API StreamStatus ORVANE_CDECL CompressFile(HANDLE out, HANDLE in, int size, int level);
// Inflates size bytes of zlib data from the input stream into the output stream.
ORVANE_API StreamStatus ORVANE_CDECL DecompressStream(COutputFile* out, CInputFile* in, int size);
// Inflates size bytes of zlib data at data into the open file handle.
ORVANE_API StreamStatus ORVANE_CDECL DecompressMemoryToFile(HANDLE out, const void* data, int size);
// dst must have room for everything the data inflates to (at most 0x7FFFFFF bytes are written).
ORVANE_API StreamStatus ORVANE_CDECL DecompressFileToMemory(void* dst, HANDLE in, int size);
// Inflates size bytes of zlib data of the open file `in` into the open file `out`.
ORVANE_API StreamStatus ORVANE_CDECL DecompressFile(HANDLE out, HANDLE in, int size);
ORVANE_EXTERN_C_END
