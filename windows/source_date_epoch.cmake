# The time the Windows builds stamp into their files (the PE header's
# TimeDateStamp, which the linker takes from SOURCE_DATE_EPOCH) and give the
# entries of the zip, so that two builds of one commit are byte-identical:
# SOURCE_DATE_EPOCH when the environment sets it, else the time of the last
# commit, else, outside a git checkout (a source archive), the newest
# modification time among the sources the Windows builds take.
# Sets TESSEL_SOURCE_DATE_EPOCH, seconds since 1970, UTC.
function(tessel_source_date_epoch root)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(TESSEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${root} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      # A new commit changes the time: configure again when HEAD moves.
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${root} rev-parse --path-format=absolute --git-path logs/HEAD
        OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(head_log AND EXISTS ${head_log})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
      endif()
      set(TESSEL_SOURCE_DATE_EPOCH ${epoch} PARENT_SCOPE)
      return()
    endif()
  endif()
  file(GLOB_RECURSE sources ${root}/lzssdll/* ${root}/windows/* ${root}/packing/* ${root}/cli/*
       ${root}/tests/* ${root}/cmake/* ${root}/dist/*)
  set(newest 0)
  foreach(source IN LISTS sources)
    file(TIMESTAMP ${source} time "%s" UTC)
    if(time GREATER newest)
      set(newest ${time})
    endif()
  endforeach()
  set(TESSEL_SOURCE_DATE_EPOCH ${newest} PARENT_SCOPE)
endfunction()
