# Packs the folder FOLDER of STAGE into ZIP_FILE so that the same files give
# the same bytes: the entries in sorted order, each with the time EPOCH
# (seconds since 1970) and no other times. Info-ZIP's zip (ZIP) with -X
# stores no extra fields; without it, CMake's own zip writer is used, which
# also records each staged file's change time, so that two builds differ.
# Arguments: STAGE, FOLDER, ZIP_FILE, EPOCH, ZIP (empty when not found).
file(GLOB_RECURSE entries RELATIVE ${STAGE} ${STAGE}/${FOLDER}/*)
foreach(entry IN LISTS entries)
  execute_process(COMMAND touch -d @${EPOCH} ${STAGE}/${entry} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE ${ZIP_FILE})
if(ZIP)
  # The DOS times in a zip are local times: read as UTC.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -D -q ${ZIP_FILE} ${entries}
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
else()
  message(STATUS "zip is not installed (scripts/deps.sh windows): ${ZIP_FILE} records when its files were staged")
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
  string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP_FILE} --format=zip --mtime=${mtime} ${entries}
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
endif()
