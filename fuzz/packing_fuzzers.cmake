# Fuzz targets of the packing engine: the record walk and decode job on a
# packed file held in memory, and the stored-name rules. The engine and the
# coder are compiled into each target so that their coverage guides it.
get_target_property(engine_sources tessel_engine SOURCES)
get_target_property(engine_folder tessel_engine SOURCE_DIR)
get_target_property(engine_includes tessel_engine INCLUDE_DIRECTORIES)
get_target_property(binding_includes tessel_codec_binding INTERFACE_INCLUDE_DIRECTORIES)
# The target names its sources relative to its folder, some in subfolders
# (posix/): each is made a full path from there.
set(engine_files "")
foreach(source IN LISTS engine_sources)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${engine_folder} OUTPUT_VARIABLE file)
  list(APPEND engine_files ${file})
endforeach()

foreach(name packed_walk_fuzzer decode_faults_fuzzer stored_name_fuzzer)
  add_tessel_fuzzer(${name} ${name}.cpp ReferenceUnpack.cpp ${engine_files} ${LZSS_SOURCES}
    ${PROJECT_SOURCE_DIR}/tests/support/oracle/plain_lzss.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${engine_includes} ${binding_includes}
    ${PROJECT_SOURCE_DIR}/lzssdll ${PROJECT_SOURCE_DIR}/tests/support/oracle)
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
endforeach()
