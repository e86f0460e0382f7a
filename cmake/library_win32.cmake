# Orvane.dll: every entry exported by ordinal only, as the binding table include/orvane.def says.
include(${CMAKE_CURRENT_LIST_DIR}/zlib_win32.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ORVANE_BINDING_TABLE ${CMAKE_SOURCE_DIR}/include/orvane.def)
set(ORVANE_GEN ${CMAKE_BINARY_DIR}/generated)
set(ORVANE_DLL_DEF ${ORVANE_GEN}/Orvane.dll.def)
set(ORVANE_CALLERS_DEF ${ORVANE_GEN}/orvane_callers.def)
set(ORVANE_EXPORT_TABLE ${ORVANE_GEN}/export_table.inc)
add_custom_command(
  OUTPUT ${ORVANE_DLL_DEF} ${ORVANE_CALLERS_DEF} ${ORVANE_EXPORT_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANE_GEN}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_exports.py
          ${ORVANE_BINDING_TABLE} ${ORVANE_DLL_DEF} ${ORVANE_CALLERS_DEF} ${ORVANE_EXPORT_TABLE}
  DEPENDS ${ORVANE_BINDING_TABLE} ${CMAKE_SOURCE_DIR}/tools/gen_exports.py
  COMMENT "Generating the export definitions from the binding table")
add_custom_target(orvane_exports DEPENDS ${ORVANE_DLL_DEF} ${ORVANE_CALLERS_DEF} ${ORVANE_EXPORT_TABLE})

enable_language(RC)
# The resources: the image file dialogs' panel and texts.
add_library(OrvaneDll SHARED ${ORVANE_PORTABLE_SOURCES} ${ORVANE_WIN32_SOURCES} ${ORVANE_DLL_DEF}
  ${CMAKE_SOURCE_DIR}/filters/file_dialog.rc)
set_target_properties(OrvaneDll PROPERTIES
  OUTPUT_NAME Orvane PREFIX ""
  # CMake's own import library would carry only the DLL's names; callers use the one below.
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/internal)
target_include_directories(OrvaneDll PRIVATE ${ORVANE_INCLUDE_DIRS})
target_compile_definitions(OrvaneDll PRIVATE ORVANE_BUILDING_LIBRARY WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(OrvaneDll PRIVATE orvane_zlib gdi32 user32 winmm dsound ddraw dxguid comdlg32 ole32)
target_link_options(OrvaneDll PRIVATE -Wl,--enable-stdcall-fixup)
add_dependencies(OrvaneDll orvane_exports)

# The callers' import library: every name of the binding table, two names at a shared ordinal.
set(ORVANE_IMPORT_LIB ${CMAKE_BINARY_DIR}/lib/libOrvane.dll.a)
add_custom_command(
  OUTPUT ${ORVANE_IMPORT_LIB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
  COMMAND i686-w64-mingw32-dlltool -d ${ORVANE_CALLERS_DEF} -l ${ORVANE_IMPORT_LIB} -D Orvane.dll
  DEPENDS ${ORVANE_CALLERS_DEF}
  COMMENT "Building the callers' import library")
add_custom_target(orvane_import_lib ALL DEPENDS ${ORVANE_IMPORT_LIB} OrvaneDll)

# What a caller links: the headers and the import library (named in full, as -static skips .dll.a).
add_library(Orvane::Orvane INTERFACE IMPORTED GLOBAL)
target_include_directories(Orvane::Orvane INTERFACE ${CMAKE_SOURCE_DIR}/include)
target_compile_definitions(Orvane::Orvane INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(Orvane::Orvane INTERFACE ${ORVANE_IMPORT_LIB})

include(cmake/install.cmake)
