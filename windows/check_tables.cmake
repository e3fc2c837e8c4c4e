# Reads the export and import tables of a Windows LZSS.DLL with objdump -p:
# the export table names the library LZSS.DLL and holds the ten functions
# under their plain names, ordinals 1 to 10 in alphabetical order; the file
# is for the right machine; it imports from Windows system libraries only;
# its header declares Windows 6.0 (Vista), the oldest that has what it
# imports (condition variables, slim reader/writer locks).
# Arguments: OBJDUMP, LIBRARY, ARCH (x86 or x64).
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)

set(format_x86 "pei-i386")
set(format_x64 "pei-x86-64")
if(NOT dump MATCHES "file format ${format_${ARCH}}\n")
  message(FATAL_ERROR "${LIBRARY} is not a ${format_${ARCH}} file")
endif()
if(NOT dump MATCHES "\nName[ \t]+[0-9a-f]+ LZSS\\.DLL\n")
  message(FATAL_ERROR "the export table does not name the library LZSS.DLL")
endif()
if(NOT dump MATCHES "Ordinal Base[ \t]+1\n")
  message(FATAL_ERROR "the ordinals do not start at 1")
endif()

foreach(field MajorOSystemVersion=6 MinorOSystemVersion=0 MajorSubsystemVersion=6 MinorSubsystemVersion=0)
  string(REPLACE "=" ";" field "${field}")
  list(GET field 0 name)
  list(GET field 1 wanted)
  if(NOT dump MATCHES "\n${name}[ \t]+([0-9]+)\n")
    message(FATAL_ERROR "the header has no ${name}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL wanted)
    message(FATAL_ERROR "the header declares ${name} ${CMAKE_MATCH_1}, not ${wanted}")
  endif()
endforeach()

# [Ordinal/Name Pointer] Table: one line "[ i] Name" per name, i = ordinal - base.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" names_table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${names_table}")
set(expected Decode Encode GetDLLinfo GetDLLversion GetFunctionList GetMaxDecoded GetMaxEncoded
    GetProgressCount OnProgressEvent RegisterProgressEvent)
set(found)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *([0-9]+)\\] (.*)$" "\\1=\\2" entry "${entry}")
  list(APPEND found ${entry})
endforeach()
set(wanted)
set(index 0)
foreach(name IN LISTS expected)
  list(APPEND wanted ${index}=${name})
  math(EXPR index "${index} + 1")
endforeach()
if(NOT found STREQUAL wanted)
  message(FATAL_ERROR "exports, ordinal - 1 = name: [${found}], expected [${wanted}]")
endif()
string(REGEX MATCH "Export Address Table[ \t]+0*([0-9a-f]+)\n" count "${dump}")
if(NOT CMAKE_MATCH_1 STREQUAL "a")
  message(FATAL_ERROR "the export address table holds ${CMAKE_MATCH_1} (hex) entries, not 10")
endif()

# Windows' own libraries only: no MinGW runtime DLLs (libgcc_s, libwinpthread,
# libstdc++) that would have to ship beside it.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no import table found")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt)\\.dll$")
    message(FATAL_ERROR "LZSS.DLL imports from ${dll}")
  endif()
endforeach()
message(STATUS "${LIBRARY}: ${format_${ARCH}}, exports [${found}], imports [${imports}]")
