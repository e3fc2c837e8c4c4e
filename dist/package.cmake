# The Debian package: `cpack -G DEB` in the build folder. Depends is computed
# by dpkg-shlibdeps from the installed programs. There are no maintainer
# scripts: the triggers of desktop-file-utils, shared-mime-info and the icon
# theme refresh their caches when the package puts files in their folders.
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
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# `cpack --config CPackSourceConfig.cmake`: the sources without git's data
# and without build folders kept in the checkout.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/")

set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
