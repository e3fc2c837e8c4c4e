# The coder's tables start zeroed, so they belong in .bss, which takes no room
# in the file: .data holds only the few initialised variables. An initialiser
# on the trees once put 60 KB of zeros there. Reads the section table with
# objdump -h; works on the ELF and the PE files alike.
# Arguments: OBJDUMP, LIBRARY.
set(largest_data 4096)
execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
if(NOT sections MATCHES "\n +[0-9]+ \\.data +([0-9a-f]+) ")
  message(FATAL_ERROR "${LIBRARY} has no .data section")
endif()
math(EXPR data_size "0x${CMAKE_MATCH_1}")
if(data_size GREATER largest_data)
  message(FATAL_ERROR "${LIBRARY}: .data holds ${data_size} bytes, more than ${largest_data}")
endif()
message(STATUS "${LIBRARY}: .data holds ${data_size} bytes")
