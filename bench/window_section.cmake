# The window section: packing through a real TMForm, offscreen.
if(TARGET tessel_window)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_section.cpp)
  target_link_libraries(tessel-bench PRIVATE tessel_window Qt6::Widgets)
  target_compile_definitions(tessel-bench PRIVATE TESSEL_BENCH_WINDOW)
endif()
