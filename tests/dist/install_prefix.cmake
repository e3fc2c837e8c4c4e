# Installs the build BUILD_DIR into a fresh PREFIX: the fixture that the
# install tests share within one CTest run.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE install_result)
if(NOT install_result EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${install_result}")
endif()
