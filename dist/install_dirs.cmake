# Where the install puts Tessel's files, relative to the prefix; shared by
# the install rules and the install tests.
include(GNUInstallDirs)

set(TESSEL_APP_ID io.github.tessel.Tessel)

# LZSS.DLL is loaded by file name through the programs' run path, never
# through the system's library search, so it lives in a private folder. On a
# multiarch system that folder sits in the architecture's library folder
# (lib/x86_64-linux-gnu/tessel), where Debian keeps private libraries and
# where the package needs no ldconfig call for it.
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND CMAKE_LIBRARY_ARCHITECTURE)
  set(tessel_codec_parent lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(tessel_codec_parent ${CMAKE_INSTALL_LIBDIR})
endif()
set(TESSEL_INSTALL_CODECDIR ${tessel_codec_parent}/tessel
  CACHE STRING "Folder of LZSS.DLL, relative to the install prefix")
