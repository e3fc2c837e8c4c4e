# The end-to-end section: tessel-cli file to file against its codec, zstd, gzip and pigz.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e_section.cpp)
if(TARGET tessel-cli)
  add_dependencies(tessel-bench tessel-cli)
endif()
