# Checks that the packing engine (packing/) and tessel-cli (cli/) reach no
# window unit and no Qt header. Their include folders already leave loader/
# out; this catches the includes that name a path to a window unit
# ("../loader/qt/Unit1.h"), which the compiler would find all the same.
#
#   cmake -DSOURCE_DIR=<top of the sources> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake needs -DSOURCE_DIR=<top of the sources>")
endif()

# The window's units: every header of loader/.
file(GLOB_RECURSE window_headers RELATIVE ${SOURCE_DIR}/loader ${SOURCE_DIR}/loader/*.h)
list(TRANSFORM window_headers REPLACE "^.*/" "")
if(NOT window_headers)
  message(FATAL_ERROR "no window header found in ${SOURCE_DIR}/loader")
endif()

# Every file of both folders, their subfolders (packing/posix/) included.
file(GLOB_RECURSE checked
  ${SOURCE_DIR}/packing/*.h ${SOURCE_DIR}/packing/*.cpp
  ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)
set(faults "")
foreach(file IN LISTS checked)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
    get_filename_component(included_name ${included} NAME)
    if(included_name IN_LIST window_headers OR included MATCHES "^Qt|^Q[A-Z][A-Za-z]*$")
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      string(APPEND faults "  ${shown}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "the packing engine and tessel-cli include window code or Qt:\n${faults}")
endif()
list(LENGTH checked count)
message(STATUS "${count} files of packing/ and cli/ include no window unit and no Qt header")
