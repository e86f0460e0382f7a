# Installed layout: bin/Orvane.dll, lib/libOrvane.dll.a, include/, lib/cmake/Orvane/.
include(CMakePackageConfigHelpers)
install(TARGETS OrvaneDll RUNTIME DESTINATION bin)
install(FILES ${ORVANE_IMPORT_LIB} DESTINATION lib)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/ DESTINATION include FILES_MATCHING PATTERN "*.h")
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OrvaneConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/OrvaneConfig.cmake INSTALL_DESTINATION lib/cmake/Orvane)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/OrvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/OrvaneConfig.cmake ${CMAKE_BINARY_DIR}/package/OrvaneConfigVersion.cmake
  DESTINATION lib/cmake/Orvane)
