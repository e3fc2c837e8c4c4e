# The packing engine's section: tessel-cli against the codec alone.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine_section.cpp)
if(TARGET tessel-cli)
  add_dependencies(tessel-bench tessel-cli)
endif()
