# The library's sources that every platform builds; each build adds its
# thread layer and its version record. Included by lzssdll/CMakeLists.txt
# and by the Windows cross build (windows/cross/).
set(LZSS_COMMON_SOURCES
  coder_state.c
  tree.c
  stream_writer.c
  encode.c
  encode_items.c
  encode_v3.c
  coder_context.c
  coder_context_v3.c
  context_steps.c
  settings.c
  split_plan.c
  thread_count.c
  segment_codes.c
  encode_job.c
  segment_worker.c
  group_copy.c
  stitcher.c
  encode_parallel.c
  decode.c
  entry_points.c
  exports.c)
list(TRANSFORM LZSS_COMMON_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# A second copy of the hot code for x86-64-v3 processors, chosen at load
# time, where the compiler can build it. The source properties hold in the
# folder that calls this.
function(lzss_build_v3_copy)
  include(CheckCCompilerFlag)
  check_c_compiler_flag(-march=x86-64-v3 LZSS_CC_HAS_X86_64_V3)
  if(LZSS_CC_HAS_X86_64_V3 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set_source_files_properties(
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/encode_v3.c ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/coder_context_v3.c
      PROPERTIES COMPILE_OPTIONS -march=x86-64-v3 COMPILE_DEFINITIONS LZSS_BUILD_V3)
  endif()
endfunction()
