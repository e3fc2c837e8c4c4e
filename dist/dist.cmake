# Installing Tessel on a Linux desktop: the two programs, the codec library
# and its header, the desktop entries, the file types, the icon, the man
# pages, the file managers' actions, the software centres' metainfo, the
# shell completion, and the Debian package (package.cmake). Included by the root CMakeLists.txt
# after every target is defined.
include(${CMAKE_CURRENT_LIST_DIR}/install_dirs.cmake)

# Software centres show the screenshots from the web, so the metainfo names
# docs/' two pictures by a web address; AppStream accepts https only.
set(TESSEL_SCREENSHOT_URL "https://raw.githubusercontent.com/tessel/Tessel/main/docs"
  CACHE STRING "Web folder holding docs/main-window.png and docs/log-window.png")

# The day this version was released: the metainfo's release and the
# package's changelog entry.
set(TESSEL_RELEASE_DATE 2026-12-01)

# The installed programs open LZSS.DLL by a path relative to their own
# folder, so the installed tree works wherever the prefix puts it. The
# binding (packing/LZSSDLL.cpp) is told that path.
set(tessel_full_codecdir ${TESSEL_INSTALL_CODECDIR})
if(NOT IS_ABSOLUTE ${tessel_full_codecdir})
  set(tessel_full_codecdir ${CMAKE_INSTALL_PREFIX}/${tessel_full_codecdir})
endif()
file(RELATIVE_PATH tessel_bin_to_codec ${CMAKE_INSTALL_FULL_BINDIR} ${tessel_full_codecdir})
target_compile_definitions(tessel_codec_binding PRIVATE TESSEL_CODEC_FROM_PROGRAM="${tessel_bin_to_codec}")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

install(TARGETS lzss
  LIBRARY DESTINATION ${TESSEL_INSTALL_CODECDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# LZSS.h documents the library's exports; nothing on the system is built
# against the private LZSS.DLL, so it goes with the documentation, beside
# the copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/lzssdll/LZSS.h
              ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
  DESTINATION ${TESSEL_INSTALL_DOCDIR})

# The file types belong to the packed files, whichever program opens them.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TESSEL_APP_ID}.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Gives a program one run path for the build tree and the install: its own
# folder. The private library folder needs no entry: no library the programs
# link against lies there, and LZSS.DLL is opened by its full path (see
# packing/LZSSDLL.cpp), which no run path takes part in. CMake would otherwise
# rewrite the run path when it installs, and for that it leaves an empty entry
# at the end of the build tree's run path, which the loader reads as the
# working folder: a program run there would load any library it needs from
# the folder it was started in.
function(tessel_install_program program)
  set_target_properties(${program} PROPERTIES
    INSTALL_RPATH "$ORIGIN"
    BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

tessel_install_program(tessel-cli)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/man/tessel-cli.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/bash-completion/tessel-cli
  DESTINATION ${TESSEL_INSTALL_BASHCOMPLETIONDIR})

# The window program is left out of a build without Qt (TESSEL_BUILD_GUI=OFF).
if(TESSEL_BUILD_GUI)
  tessel_install_program(Tessel)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/man/Tessel.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # `tessel`, the lower-case name commands usually have, and its man page:
  # links to Tessel and its page.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/dist/links)
  file(CREATE_LINK Tessel ${PROJECT_BINARY_DIR}/dist/links/tessel SYMBOLIC)
  file(CREATE_LINK Tessel.1 ${PROJECT_BINARY_DIR}/dist/links/tessel.1 SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/dist/links/tessel DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/dist/links/tessel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The second entry, "Unpack with Tessel", is hidden from the menu and only
  # offered by a file manager's "Open With" for the packed file types. Where
  # the user has chosen no default, the desktop opens a file with the entry
  # whose name sorts first in update-desktop-database's cache; the lower-case
  # ".unpack" sorts after ".desktop", so a double click still opens Tessel
  # with the file listed instead of unpacking it.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TESSEL_APP_ID}.desktop
                ${CMAKE_CURRENT_LIST_DIR}/${TESSEL_APP_ID}.unpack.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Context-menu actions of the file managers that read them from system
  # folders: Dolphin's service menus and Nemo's actions.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/kio-servicemenus/${TESSEL_APP_ID}.pack.desktop
                ${CMAKE_CURRENT_LIST_DIR}/kio-servicemenus/${TESSEL_APP_ID}.unpack.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/nemo-actions/${TESSEL_APP_ID}.pack.nemo_action
                ${CMAKE_CURRENT_LIST_DIR}/nemo-actions/${TESSEL_APP_ID}.unpack.nemo_action
    DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
  string(REGEX REPLACE "/+$" "" TESSEL_SCREENSHOT_URL "${TESSEL_SCREENSHOT_URL}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${TESSEL_APP_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/dist/${TESSEL_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/dist/${TESSEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/tessel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${TESSEL_APP_ID}.svg)
  foreach(size 16 32 48 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/tessel-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${TESSEL_APP_ID}.png)
  endforeach()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
