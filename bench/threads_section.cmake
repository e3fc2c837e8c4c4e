# The multi-core Encode: one large input with 1, 2, 4 and 8 threads.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/threads_section.cpp)
target_compile_definitions(tessel-bench PRIVATE TESSEL_BENCH_THREADS)
