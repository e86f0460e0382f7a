# The platform-free code as a static library for Linux i386: tests under the sanitizers,
# fuzz targets and benchmarks link it.
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
add_library(orvane STATIC ${ORVANE_PORTABLE_SOURCES})
target_include_directories(orvane PUBLIC ${ORVANE_INCLUDE_DIRS})
target_compile_definitions(orvane PUBLIC ORVANE_STATIC PRIVATE ORVANE_BUILDING_LIBRARY)
target_link_libraries(orvane PUBLIC ZLIB::ZLIB Threads::Threads)
add_library(Orvane::Orvane ALIAS orvane)
