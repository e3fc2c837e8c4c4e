# The multi-core Encode: the split over 1, 2, 4, 8 and all threads against as
# many one-thread encodes side by side.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/threads_section.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/side_by_side.cpp)
