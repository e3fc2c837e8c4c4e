# Tessel.exe, the window program, for this architecture: the windows'
# behaviour of loader/sources.cmake over the Win32 windows, on the engine
# of engine.cmake.
include(${TESSEL_ROOT}/loader/sources.cmake)

if(NOT TARGET tessel_engine)
  message(STATUS "Tessel.exe: not built, the engine has no Windows build here")
  return()
endif()

# The version resource's numbers: the build's version, padded to four.
set(window_version "${TESSEL_VERSION}")
if(NOT window_version MATCHES "^[0-9]+(\\.[0-9]+)*$")
  set(window_version 0)
endif()
string(REPLACE "." ";" window_version_parts "${window_version}")
list(LENGTH window_version_parts window_version_count)
while(window_version_count LESS 4)
  list(APPEND window_version_parts 0)
  math(EXPR window_version_count "${window_version_count} + 1")
endwhile()
list(SUBLIST window_version_parts 0 4 window_version_parts)
string(REPLACE ";" "," window_fixed_version "${window_version_parts}")
file(CONFIGURE OUTPUT window_version.h CONTENT
  "#define TESSEL_FIXED_VERSION ${window_fixed_version}\n#define TESSEL_VERSION_TEXT \"${TESSEL_VERSION}\"\n")

# The window's logic and the Win32 windows, shared by the program and its
# test program.
add_library(tessel_win32_window STATIC ${TESSEL_FORM_SOURCES} ${TESSEL_WIN32_WINDOW_SOURCES})
# The Win32 windows' headers, then the logic's.
target_include_directories(tessel_win32_window PUBLIC ${TESSEL_ROOT}/loader/win32 ${TESSEL_ROOT}/loader)
target_compile_definitions(tessel_win32_window PRIVATE TESSEL_VERSION="${TESSEL_VERSION}")
target_link_libraries(tessel_win32_window PUBLIC tessel_engine comctl32 comdlg32 shell32 gdi32 user32)

# -municode -mwindows: the entry point is wWinMain, of a program of the GUI
# subsystem. The C++ runtime goes in statically, as in tessel-cli.exe.
set(window_rc ${TESSEL_ROOT}/loader/win32/Tessel.rc)
add_executable(Tessel ${TESSEL_ROOT}/loader/win32/Tessel.cpp ${window_rc})
set_source_files_properties(${window_rc} PROPERTIES
  INCLUDE_DIRECTORIES "${TESSEL_ROOT}/loader/win32;${TESSEL_ROOT}/dist/icons;${CMAKE_CURRENT_BINARY_DIR}"
  OBJECT_DEPENDS "${TESSEL_ROOT}/loader/win32/Tessel.manifest;${TESSEL_ROOT}/dist/icons/tessel.ico;${CMAKE_CURRENT_BINARY_DIR}/window_version.h")
target_link_libraries(Tessel PRIVATE tessel_win32_window)
target_link_options(Tessel PRIVATE -municode -mwindows -static -s)
set_target_properties(Tessel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(Tessel lzss)

# The Win32 windows' own tests: what a test sees of them from outside (the
# classes, ids and styles, the events they hand on, the gauge's drawing),
# the drop target on a window of its own, and the command line's Windows
# file names.
add_executable(win32_window_tests
  ${TESTS_DIR}/windows/win32_window_test.cpp ${TESTS_DIR}/windows/win32_filedrag_test.cpp)
# version: the test reads Tessel.exe's version resource.
target_link_libraries(win32_window_tests PRIVATE tessel_win32_window gtest_main version)
target_link_options(win32_window_tests PRIVATE -static)
set_target_properties(win32_window_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The window logic's own tests over fake controls, the same file as in the
# Linux build, beside LZSS.DLL: both window programs run this logic.
add_executable(form_logic_windows_tests
  ${TESTS_DIR}/loader/mform_logic_test.cpp
  ${TESTS_DIR}/support/file_bytes.cpp
  ${TESTS_DIR}/support/temp_folder.cpp
  ${TESTS_DIR}/support/test_data.cpp)
target_include_directories(form_logic_windows_tests PRIVATE ${TESTS_DIR}/loader ${TESTS_DIR}/support)
set_source_files_properties(${TESTS_DIR}/support/temp_folder.cpp TARGET_DIRECTORY form_logic_windows_tests
  PROPERTIES COMPILE_OPTIONS "-include;${TESTS_DIR}/windows/posix_folders.h")
target_link_libraries(form_logic_windows_tests PRIVATE tessel_win32_window gtest_main)
target_link_options(form_logic_windows_tests PRIVATE -static)
set_target_properties(form_logic_windows_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(form_logic_windows_tests lzss)
