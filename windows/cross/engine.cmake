# The packing engine for Windows, and the engine's tests as a Windows program.
# The sources are the Linux build's portable ones with the Win32 layer in
# place of the POSIX one (packing/sources.cmake).
include(${TESSEL_ROOT}/packing/sources.cmake)
set(ENGINE_DIR ${TESSEL_ROOT}/packing)

add_library(tessel_codec_binding STATIC ${TESSEL_CODEC_BINDING_SOURCES} ${TESSEL_CODEC_BINDING_WIN32_SOURCES})
target_include_directories(tessel_codec_binding PUBLIC ${ENGINE_DIR})

add_library(tessel_engine STATIC ${TESSEL_ENGINE_SOURCES} ${TESSEL_ENGINE_WIN32_SOURCES})
target_include_directories(tessel_engine PUBLIC ${ENGINE_DIR})
target_compile_definitions(tessel_engine PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                _WIN32_WINNT=0x0600)
target_link_libraries(tessel_engine PUBLIC tessel_codec_binding)

# The engine's tests that hold for every system, and the Windows
# counterparts of the POSIX layer's own (tests/windows/win32_files_test.cpp),
# over the LZSS.DLL beside the program. The support's mkdtemp comes from
# tests/windows/posix_folders.h, the job tests' few POSIX calls from
# tests/windows/posix_files.h.
set(engine_job_tests
  ${TESTS_DIR}/packing/batch_targets_test.cpp
  ${TESTS_DIR}/packing/decode_job_test.cpp
  ${TESTS_DIR}/packing/encode_job_test.cpp
  ${TESTS_DIR}/packing/merge_job_test.cpp)
add_executable(engine_windows_tests
  ${engine_job_tests}
  ${TESTS_DIR}/packing/batch_options_test.cpp
  ${TESTS_DIR}/packing/file_failure_test.cpp
  ${TESTS_DIR}/packing/keep_responsive_test.cpp
  ${TESTS_DIR}/packing/pack_names_test.cpp
  ${TESTS_DIR}/packing/name_rules_test.cpp
  ${TESTS_DIR}/packing/record_skim_test.cpp
  ${TESTS_DIR}/windows/win32_files_test.cpp
  ${TESTS_DIR}/windows/stored_name_text_test.cpp
  ${TESTS_DIR}/windows/windows_names_job_test.cpp
  ${TESTS_DIR}/support/packing_test_support.cpp
  ${TESTS_DIR}/support/file_bytes.cpp
  ${TESTS_DIR}/support/test_data.cpp)
target_include_directories(engine_windows_tests PRIVATE
  ${TESTS_DIR}/packing ${TESTS_DIR}/support ${TESTS_DIR}/windows)
set_source_files_properties(${TESTS_DIR}/support/packing_test_support.cpp PROPERTIES
  COMPILE_OPTIONS "-include;${TESTS_DIR}/windows/posix_folders.h")
set_source_files_properties(${engine_job_tests} PROPERTIES
  COMPILE_OPTIONS "-include;${TESTS_DIR}/windows/posix_files.h")
target_link_libraries(engine_windows_tests PRIVATE tessel_engine gtest)
target_link_options(engine_windows_tests PRIVATE -static)
set_target_properties(engine_windows_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(engine_windows_tests lzss)
