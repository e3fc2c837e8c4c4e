# Run by CPack on the installed tree of the package before it is packed
# (CPACK_PRE_BUILD_SCRIPTS): what Debian's packaging helpers do to a package
# tree. The man pages are compressed and their links made to point to the
# compressed pages (dh_compress), the changelog is added compressed
# (dh_installchangelogs), the programs and the library lose their .comment
# and .note sections (dh_strip), and the lintian overrides are put where
# lintian reads them (dh_lintian). A plain install keeps its man pages as
# they are, and has no changelog.
set(tessel_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

find_program(TESSEL_GZIP gzip REQUIRED)

# Compresses file to file.gz, as Debian does (-9, no name or time stored),
# and removes it.
function(tessel_gzip file)
  execute_process(COMMAND ${TESSEL_GZIP} -9nf "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed: ${result}")
  endif()
  file(CHMOD "${file}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

file(GLOB tessel_man_pages "${tessel_root}/${CPACK_TESSEL_MANDIR}/man*/*")
foreach(page IN LISTS tessel_man_pages)
  if(IS_SYMLINK "${page}")
    file(READ_SYMLINK "${page}" target)
    file(REMOVE "${page}")
    file(CREATE_LINK "${target}.gz" "${page}.gz" SYMBOLIC)
  else()
    tessel_gzip("${page}")
  endif()
endforeach()

set(tessel_doc "${tessel_root}/${CPACK_TESSEL_DOCDIR}")
file(COPY_FILE "${CPACK_TESSEL_CHANGELOG}" "${tessel_doc}/changelog")
tessel_gzip("${tessel_doc}/changelog")

file(GLOB tessel_binaries "${tessel_root}/${CPACK_TESSEL_BINDIR}/*" "${tessel_root}/${CPACK_TESSEL_CODECDIR}/*")
foreach(binary IN LISTS tessel_binaries)
  if(NOT IS_SYMLINK "${binary}")
    execute_process(COMMAND ${CPACK_TESSEL_STRIP} --remove-section=.comment --remove-section=.note "${binary}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "strip ${binary} failed: ${result}")
    endif()
  endif()
endforeach()

set(tessel_overrides "${tessel_root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${tessel_overrides}")
file(COPY_FILE "${CPACK_TESSEL_LINTIAN_OVERRIDES}" "${tessel_overrides}/tessel")
file(CHMOD "${tessel_overrides}/tessel" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
