# The terms of the run-time parts linked into the Windows programs: the
# copyright files of the cross compilers' Debian packages, which the zip
# and the installers carry as licences/mingw-w64-runtime.txt and
# licences/gcc-runtime-library.txt.
set(licence_mingw_runtime /usr/share/doc/mingw-w64-common/copyright)
set(licence_gcc_runtime /usr/share/doc/gcc-mingw-w64-base/copyright)
