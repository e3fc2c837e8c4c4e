# Checks that the documents that tell users from what input size Encode
# runs on several cores give the size the code splits from: SPLIT_THRESHOLD
# in lzssdll/split/split_plan.c, worked out from its #defines. Each document
# is searched for the sentence that states the size; a document reworded so
# that the sentence is no longer found fails too, so that its entry here
# follows it.
#
#   cmake -DSOURCE_DIR=<top of the sources> -P check_split_threshold.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_split_threshold.cmake needs -DSOURCE_DIR=<top of the sources>")
endif()

# Each document and the words around the figure, which the pattern takes as
# ([0-9]+). Line breaks, and in LZSS.h the comment's leading stars, count
# as one space.
set(documents
  "README.md|Inputs of ([0-9]+) MiB and more are encoded on several cores"
  "lzssdll/LZSS.h|Encode codes an input of ([0-9]+) MiB or more on several threads"
  "lzssdll/README.md|the ([0-9]+) MiB threshold, are set in `split/split_plan.c`"
  "dist/man/tessel-cli.1|packs a file of ([0-9]+) MiB or more with"
  "windows/package/CALLING.txt|Encode codes inputs of ([0-9]+) MiB or more on as many threads")

# SPLIT_THRESHOLD in bytes: its #define with the names in it replaced by
# their own #defines until only numbers are left.
set(plan_source ${SOURCE_DIR}/lzssdll/split/split_plan.c)
file(STRINGS ${plan_source} define_lines REGEX "^#define [A-Z_0-9]+ ")
foreach(line IN LISTS define_lines)
  string(REGEX REPLACE "^#define ([A-Z_0-9]+) +(.*)$" "\\1" name "${line}")
  string(REGEX REPLACE "^#define ([A-Z_0-9]+) +(.*)$" "\\2" value "${line}")
  set(define_${name} "${value}")
endforeach()
if(NOT DEFINED define_SPLIT_THRESHOLD)
  message(FATAL_ERROR "no #define SPLIT_THRESHOLD in ${plan_source}")
endif()
set(expression "${define_SPLIT_THRESHOLD}")
foreach(round RANGE 8)
  string(REGEX MATCHALL "[A-Z_][A-Z_0-9]*" names "${expression}")
  if(NOT names)
    break()
  endif()
  foreach(name IN LISTS names)
    if(NOT DEFINED define_${name})
      message(FATAL_ERROR "SPLIT_THRESHOLD uses ${name}, which ${plan_source} does not #define")
    endif()
    string(REGEX REPLACE "(^|[^A-Z_0-9])${name}([^A-Z_0-9]|$)" "\\1(${define_${name}})\\2"
      expression "${expression}")
  endforeach()
endforeach()
string(REGEX REPLACE "([0-9])[uU]" "\\1" expression "${expression}")
math(EXPR threshold "${expression}")
math(EXPR mib "${threshold} / 1048576")
math(EXPR rest "${threshold} % 1048576")
if(NOT rest EQUAL 0 OR mib EQUAL 0)
  message(FATAL_ERROR "SPLIT_THRESHOLD is ${threshold} bytes, not a whole number of MiB as the documents give it")
endif()

set(faults "")
foreach(entry IN LISTS documents)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 document)
  list(GET entry 1 pattern)
  file(READ ${SOURCE_DIR}/${document} text)
  string(REGEX REPLACE "[ \t]*\n[ \t]*(\\*[ \t]+)?" " " text "${text}")
  string(REGEX MATCH "${pattern}" sentence "${text}")
  if(NOT sentence)
    string(APPEND faults "  ${document}: no sentence matches \"${pattern}\"\n")
  elseif(NOT CMAKE_MATCH_1 EQUAL mib)
    string(APPEND faults "  ${document}: \"${sentence}\" gives ${CMAKE_MATCH_1} MiB\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the code splits inputs from ${mib} MiB on, but:\n${faults}")
endif()
message(STATUS "the code and the documents agree: inputs of ${mib} MiB and more are split")
