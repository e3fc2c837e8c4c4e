# LZSS-<version>-windows.zip: both builds of LZSS.DLL, each with the
# Tessel.exe and tessel-cli.exe of its architecture beside it, the header,
# how to call the library and use the programs, and the licence notes, in
# one folder:
#   LZSS-<version>-windows/x86/LZSS.DLL, x86/Tessel.exe, x86/tessel-cli.exe,
#   x64/LZSS.DLL, x64/Tessel.exe, x64/tessel-cli.exe, LZSS.h, CALLING.txt,
#   TESSEL-CLI.txt, LICENCE-NOTES.txt, licences/ (the MinGW-w64 runtime's
#   and GCC's terms, licences.cmake).
#   Two builds of one commit give the same bytes (pack_zip.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/licences.cmake)
set(zip_name LZSS-1.2.1-windows)
find_program(ZIP_PROGRAM zip)
set(zip_file ${CMAKE_CURRENT_BINARY_DIR}/${zip_name}.zip)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip-stage)
set(texts ${TESSEL_ROOT}/lzssdll/LZSS.h ${CMAKE_CURRENT_LIST_DIR}/CALLING.txt
    ${CMAKE_CURRENT_LIST_DIR}/TESSEL-CLI.txt ${CMAKE_CURRENT_LIST_DIR}/LICENCE-NOTES.txt)
add_custom_command(OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -DBIN=${bin_x86} -P ${CMAKE_CURRENT_LIST_DIR}/require_window_program.cmake
  COMMAND ${CMAKE_COMMAND} -DBIN=${bin_x64} -P ${CMAKE_CURRENT_LIST_DIR}/require_window_program.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${zip_name}/x86 ${stage}/${zip_name}/x64
          ${stage}/${zip_name}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${bin_x86}/LZSS.DLL ${stage}/${zip_name}/x86/LZSS.DLL
  COMMAND ${CMAKE_COMMAND} -E copy ${bin_x64}/LZSS.DLL ${stage}/${zip_name}/x64/LZSS.DLL
  COMMAND ${CMAKE_COMMAND} -E copy ${bin_x86}/tessel-cli.exe ${stage}/${zip_name}/x86/tessel-cli.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${bin_x64}/tessel-cli.exe ${stage}/${zip_name}/x64/tessel-cli.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${bin_x86}/Tessel.exe ${stage}/${zip_name}/x86/Tessel.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${bin_x64}/Tessel.exe ${stage}/${zip_name}/x64/Tessel.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${texts} ${stage}/${zip_name}/
  COMMAND ${CMAKE_COMMAND} -E copy ${licence_mingw_runtime} ${stage}/${zip_name}/licences/mingw-w64-runtime.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licence_gcc_runtime} ${stage}/${zip_name}/licences/gcc-runtime-library.txt
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DFOLDER=${zip_name} -DZIP_FILE=${zip_file}
          -DEPOCH=${TESSEL_SOURCE_DATE_EPOCH} -DZIP=${ZIP_PROGRAM} -P ${CMAKE_CURRENT_LIST_DIR}/pack_zip.cmake
  DEPENDS lzss_windows_x86 lzss_windows_x64 ${bin_x86}/LZSS.DLL ${bin_x64}/LZSS.DLL
          ${bin_x86}/tessel-cli.exe ${bin_x64}/tessel-cli.exe ${bin_x86}/Tessel.exe ${bin_x64}/Tessel.exe
          ${texts} ${licence_mingw_runtime} ${licence_gcc_runtime}
          ${CMAKE_CURRENT_LIST_DIR}/pack_zip.cmake ${CMAKE_CURRENT_LIST_DIR}/require_window_program.cmake
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
add_custom_target(lzss_windows_zip ALL DEPENDS ${zip_file})
