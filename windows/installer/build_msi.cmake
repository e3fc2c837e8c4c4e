# Builds Tessel's installer for one architecture with wixl from Tessel.wxs
# over the files of that build, so that the same files give the same bytes.
# Arguments: WIXL, MSIBUILD, MSIINFO, PERL (the programs), ARCH (x86, x64),
# VERSION, BIN (the build's bin folder), PACKAGE_DIR (windows/package),
# LICENCE_MINGW, LICENCE_GCC (the runtimes' terms), ICON, STAGE (a folder
# of its own), MSI (the output), EPOCH (seconds since 1970).
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
include(${here}/../package/require_window_program.cmake)
tessel_require_window_program(${BIN})

# The files as the zip has them, each with the time EPOCH, which the
# cabinet inside the package records.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/licences)
file(COPY ${BIN}/Tessel.exe ${BIN}/tessel-cli.exe ${BIN}/LZSS.DLL
          ${PACKAGE_DIR}/TESSEL-CLI.txt ${PACKAGE_DIR}/LICENCE-NOTES.txt ${ICON}
     DESTINATION ${STAGE})
file(COPY_FILE ${LICENCE_MINGW} ${STAGE}/licences/mingw-w64-runtime.txt)
file(COPY_FILE ${LICENCE_GCC} ${STAGE}/licences/gcc-runtime-library.txt)
file(GLOB_RECURSE staged ${STAGE}/*)
foreach(file IN LISTS staged)
  execute_process(COMMAND touch -d @${EPOCH} ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The product code is new with each version and architecture, which makes
# an install of another version a major upgrade; the package code is new
# with any change of what the package holds.
set(namespace 3B1F6E2A-7C44-4F0D-9A57-2E1D8C6B9F30)
string(UUID product_code NAMESPACE ${namespace} NAME "Tessel ${ARCH} ${VERSION}" TYPE SHA1 UPPER)
set(contents "${ARCH} ${VERSION} ${EPOCH}")
list(SORT staged)
foreach(file IN LISTS staged ITEMS ${here}/Tessel.wxs)
  file(SHA256 ${file} hash)
  string(APPEND contents " ${hash}")
endforeach()
string(UUID package_code NAMESPACE ${namespace} NAME "${contents}" TYPE SHA1 UPPER)

get_filename_component(icon_name ${ICON} NAME)
file(REMOVE ${MSI})
string(TIMESTAMP started "%s" UTC)
# wixl finds the sources relative to the folder it runs in; the cabinet's
# DOS times are local times: read as UTC.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
    ${WIXL} -a ${ARCH} -D Arch=${ARCH} -D Version=${VERSION} -D ProductCode=${product_code}
    -D Icon=${icon_name} -o ${MSI} ${here}/Tessel.wxs
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
string(TIMESTAMP finished "%s" UTC)

# Each type opens in Tessel only where no other program holds it: the
# conditions of the two components that say so, which wixl has no element
# for.
execute_process(COMMAND ${MSIBUILD} ${MSI}
  -q "UPDATE `Component` SET `Condition` = 'NOT LZS_HANDLER OR LZS_HANDLER = \"Tessel.PackedFile\"' WHERE `Component` = 'LzsDefault'"
  -q "UPDATE `Component` SET `Condition` = 'NOT LMF_HANDLER OR LMF_HANDLER = \"Tessel.MergedFile\"' WHERE `Component` = 'LmfDefault'"
  COMMAND_ERROR_IS_FATAL ANY)

# wixl stamps the package with a random package code and the time it ran:
# the code above and EPOCH in their place (the summary's two FILETIMEs,
# each after its type tag 0x40).
execute_process(COMMAND ${MSIINFO} suminfo ${MSI} OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
if(NOT summary MATCHES "Revision number \\(UUID\\): ({[0-9A-F-]+})")
  message(FATAL_ERROR "${MSI}: no package code in its summary:\n${summary}")
endif()
set(random_code ${CMAKE_MATCH_1})
execute_process(COMMAND ${PERL} ${here}/fix_package_stamps.pl ${MSI} ${random_code} {${package_code}}
                        ${started} ${finished} ${EPOCH}
  COMMAND_ERROR_IS_FATAL ANY)
