# The Windows builds of LZSS.DLL against the plain reference coder, under
# Wine: the section runs windows/<arch>/bin/lzss_windows_bench.exe.
if(TARGET lzss_windows_x86 OR TARGET lzss_windows_x64)
  target_sources(tessel-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/windows_section.cpp)
  target_compile_definitions(tessel-bench PRIVATE TESSEL_BENCH_WINDOWS
    TESSEL_WINDOWS_BUILD_DIR="${PROJECT_BINARY_DIR}/windows"
    TESSEL_WINE_RUN="${PROJECT_SOURCE_DIR}/windows/run-under-wine.sh")
endif()
