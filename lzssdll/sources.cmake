# The library's sources that every platform builds; each build adds its
# thread layer and its version record (library.cmake). Also compiled into
# the fuzz targets and the tests' static copy of the library.
set(LZSS_COMMON_SOURCES
  static_state.c
  tree.c
  stream_writer.c
  encode.c
  encode_items.c
  x86/encode_v3.c
  parallel_context.c
  x86/parallel_context_v3.c
  cpu_dispatch.c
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
  exported_coders.c
  exported_info.c)
list(TRANSFORM LZSS_COMMON_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
