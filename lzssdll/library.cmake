# LZSS.DLL as every build makes it: the Linux one (CMakeLists.txt here) and
# the Windows cross builds (windows/cross/) call add_lzss_library, so that
# the library's name, visibility, optimisation and link checks are set in
# one place.
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)

# The copy of the hot code for x86-64-v3 processors in x86/, compiled with
# that level's instructions where the compiler can build them and chosen
# while the library runs (cpu_dispatch.c; x86/encode_v3.c says why). The
# source properties hold in the folder that calls this.
function(lzss_build_v3_copy)
  include(CheckCCompilerFlag)
  check_c_compiler_flag(-march=x86-64-v3 LZSS_CC_HAS_X86_64_V3)
  if(LZSS_CC_HAS_X86_64_V3 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set_source_files_properties(
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/x86/encode_v3.c
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/x86/parallel_context_v3.c
      PROPERTIES COMPILE_OPTIONS -march=x86-64-v3 COMPILE_DEFINITIONS LZSS_BUILD_V3)
  endif()
endfunction()

# The shared library `target`, file LZSS.DLL, from the common sources and
# the platform's own (its thread layer, its version record, on Windows the
# entry point and the module-definition file), exporting only what LZSS.h
# marks, optimised across its files, and refused at link time when a
# symbol is left undefined (the sanitizers' runtime is the exception).
function(add_lzss_library target)
  add_library(${target} SHARED ${LZSS_COMMON_SOURCES} ${ARGN})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  target_compile_definitions(${target} PRIVATE LZSS_BUILDING_LIBRARY)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C>:-O3>)
  lzss_build_v3_copy()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME LZSS
    PREFIX ""
    SUFFIX ".DLL"
    LINKER_LANGUAGE C
    C_VISIBILITY_PRESET hidden
    INTERPROCEDURAL_OPTIMIZATION ON)
  if(NOT TESSEL_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
