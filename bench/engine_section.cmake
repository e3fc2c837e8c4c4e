# The packing engine's section: tessel-cli against the codec alone.
target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine_section.cpp)
target_compile_definitions(tessel-bench PRIVATE TESSEL_BENCH_ENGINE)
if(TARGET tessel-cli)
  add_dependencies(tessel-bench tessel-cli)
endif()
