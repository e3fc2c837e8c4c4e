# Makes the Debian package of the build BUILD_DIR in a fresh FOLDER, as
# `cpack -G DEB` in the build folder does: the fixture of the package tests.
# Without dpkg-dev and file, which CPack runs to find the dependencies,
# there is no package to make, and the package tests skip.
file(REMOVE_RECURSE "${FOLDER}")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FILE_COMMAND file)
if(NOT DPKG_SHLIBDEPS OR NOT FILE_COMMAND)
  message(STATUS "dpkg-shlibdeps or file is not installed: no package made")
  return()
endif()
execute_process(
  COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${FOLDER}"
  RESULT_VARIABLE package_result)
if(NOT package_result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB into ${FOLDER} failed: ${package_result}")
endif()
