# The Debian package: `cpack -G DEB` in the build folder. Depends is computed
# by dpkg-shlibdeps from the installed programs. There are no maintainer
# scripts: the triggers of desktop-file-utils, shared-mime-info and the icon
# theme refresh their caches when the package puts files in their folders.
# Before the tree is packed, debian/package_tree.cmake does to it what
# Debian's packaging helpers do: the changelog, compressed man pages, no
# .comment sections, the lintian overrides.
set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VENDOR "Tessel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop file packer for LZSS-packed .LZS and .lmf files")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Tessel packs files with an LZSS sliding-window coder, each into a .LZS file\n"
  "beside it or all into one merged .lmf file, and unpacks both kinds into the\n"
  "folder that holds them. The window program Tessel takes files dropped on\n"
  "it or opened with it from the file manager; tessel-cli does the same from\n"
  "the command line. The codec library LZSS.DLL and its header LZSS.h are\n"
  "included. So are the actions of the context menus of Dolphin and Nemo, the\n"
  "AppStream metainfo of software centres and bash completion for tessel-cli.")

set(TESSEL_DEB_MAINTAINER "Tessel developers <tessel@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSEL_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt shows the windows in a Wayland session only with its Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# `cpack --config CPackSourceConfig.cmake`: the sources without git's data
# and without build folders kept in the checkout.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/")

execute_process(COMMAND date --utc --rfc-email --date ${TESSEL_RELEASE_DATE}
  OUTPUT_VARIABLE TESSEL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/dist/changelog @ONLY)
set(CPACK_TESSEL_CHANGELOG ${PROJECT_BINARY_DIR}/dist/changelog)
set(CPACK_TESSEL_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides)
set(CPACK_TESSEL_DOCDIR ${TESSEL_INSTALL_DOCDIR})
set(CPACK_TESSEL_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_TESSEL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_TESSEL_CODECDIR ${TESSEL_INSTALL_CODECDIR})
set(CPACK_TESSEL_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/package_tree.cmake)

set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
