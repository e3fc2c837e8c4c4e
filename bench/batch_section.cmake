# The batch section: tessel-cli -j N against -j 1 on many small files.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/batch_section.cpp)
if(TARGET tessel-cli)
  add_dependencies(tessel-bench tessel-cli)
endif()
