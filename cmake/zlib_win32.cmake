# zlib for the DLL, built from third_party/zlib (Debian's zlib 1.2.13) with the flags of the
# host's zlib, Debian's i386 build: -O3 and UNALIGNED_OK, whose match search compares two bytes
# at a time. The cross toolchain's static libz.a compares one at a time, which made deflate in the
# DLL 1.1-1.2 x the host build's. Linked statically: the DLL imports no zlib1.dll.
file(GLOB ORVANE_ZLIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/third_party/zlib/*.c)
add_library(orvane_zlib STATIC ${ORVANE_ZLIB_SOURCES})
target_include_directories(orvane_zlib PUBLIC ${CMAKE_SOURCE_DIR}/third_party/zlib)
target_compile_definitions(orvane_zlib PRIVATE UNALIGNED_OK _REENTRANT)
# Not our code: its warnings are its own.
target_compile_options(orvane_zlib PRIVATE -O3 -w)
