# Where the install puts Tessel's files, relative to the prefix; shared by
# the install rules and the install tests.
include(GNUInstallDirs)

set(TESSEL_APP_ID io.github.tessel.Tessel)

# LZSS.DLL is opened by its path relative to the programs' own folder,
# never through the system's library search, so it lives in a private
# folder. On a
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

# The package's documentation folder, named after the package (lower case),
# as Debian names it: the copyright file and LZSS.h.
set(TESSEL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tessel
  CACHE STRING "Folder of the copyright file and LZSS.h, relative to the install prefix")

# bash-completion loads a command's completion, on first use, from the
# completions folder its pkg-config file names. That folder is taken
# relative to bash-completion's own prefix and put under this install's, so
# that an install into ~/.local lands in ~/.local/share/bash-completion/
# completions, where bash-completion looks for a user's own completions.
find_package(PkgConfig QUIET)
set(tessel_completions_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(tessel_bash_completion_prefix bash-completion prefix)
  pkg_get_variable(tessel_bash_completions_dir bash-completion completionsdir)
  if(tessel_bash_completions_dir)
    cmake_path(IS_PREFIX tessel_bash_completion_prefix "${tessel_bash_completions_dir}" NORMALIZE tessel_under_prefix)
    if(tessel_bash_completion_prefix AND tessel_under_prefix)
      file(RELATIVE_PATH tessel_completions_dir ${tessel_bash_completion_prefix} ${tessel_bash_completions_dir})
    else()
      set(tessel_completions_dir ${tessel_bash_completions_dir})
    endif()
  endif()
endif()
set(TESSEL_INSTALL_BASHCOMPLETIONDIR ${tessel_completions_dir}
  CACHE STRING "Folder of tessel-cli's bash completion, relative to the install prefix")
