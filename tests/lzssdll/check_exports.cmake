# Checks the dynamic symbol table and the dependencies of LZSS.DLL.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
list(TRANSFORM names STRIP)
list(SORT names)
set(expected Decode Encode GetDLLinfo GetDLLversion GetFunctionList GetMaxDecoded
    GetMaxEncoded GetProgressCount OnProgressEvent RegisterProgressEvent)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "LZSS.DLL exports [${names}], expected [${expected}]")
endif()

execute_process(COMMAND readelf -d ${LIBRARY} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(NOT entry MATCHES "\\[(libc\\.so\\.6|libasan\\.so\\.[0-9]+|libubsan\\.so\\.[0-9]+)\\]")
    message(FATAL_ERROR "LZSS.DLL depends on ${entry}")
  endif()
endforeach()
if(NOT dynamic MATCHES "Library soname: \\[LZSS\\.DLL\\]")
  message(FATAL_ERROR "LZSS.DLL has no SONAME LZSS.DLL")
endif()

# The version record names the trademarks (none), the fixed versions and the
# language and code page of its texts.
execute_process(COMMAND readelf -p .lzss.version ${LIBRARY} OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
foreach(field "LegalTrademarks=" "FixedFileVersion=1\\.2\\.1\\.15" "FixedProductVersion=1\\.2\\.1\\.15"
        "Translation=0x0409 0x04E4" "FileVersion=1\\.0" "ProductVersion=1\\.2\\.1\\.15")
  string(REGEX MATCH "\\] +${field}\n" found "${version}")
  if(NOT found)
    message(FATAL_ERROR "LZSS.DLL's version record lacks ${field}")
  endif()
endforeach()
