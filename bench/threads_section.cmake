# The multi-core Encode: inputs of 2 MiB to 1 GiB with 1, 2, 4, 8 and all threads.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/threads_section.cpp)
