# The library's sources that every platform builds; each build adds its
# thread layer and its version record (library.cmake). Also compiled into
# the fuzz targets and the tests' static copy of the library.
set(LZSS_COMMON_SOURCES
  common/static_state.c
  encode/tree.c
  encode/stream_writer.c
  encode/encode.c
  encode/encode_items.c
  x86/encode_v3.c
  split/parallel_context.c
  x86/parallel_context_v3.c
  encode/cpu_dispatch.c
  common/settings.c
  split/split_plan.c
  split/thread_count.c
  split/segment_codes.c
  split/encode_job.c
  split/segment_worker.c
  split/group_copy.c
  split/stitcher.c
  split/encode_parallel.c
  decode/decode.c
  exports/exported_coders.c
  exports/exported_info.c)
list(TRANSFORM LZSS_COMMON_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# What the Linux builds add for their platform: the thread layer and the
# reading of the environment over POSIX. Also the fuzz targets' and the
# tests' static copy.
set(LZSS_POSIX_SOURCES platform/worker_threads_posix.c platform/environment_posix.c)
list(TRANSFORM LZSS_POSIX_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
