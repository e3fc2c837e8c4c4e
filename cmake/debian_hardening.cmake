# Debian's hardening flags, as dpkg-buildflags hands them to every package
# build with hardening=+all: the stack protector, fortified C library calls,
# format checks, and relocations made read-only and bound at start (relro,
# now). Only these flags are taken; the build type keeps its own
# optimisation and debug flags. Off by default in the sanitizer and fuzz
# builds, where the fortified calls hide memory accesses from the
# sanitizers, and where dpkg-buildflags is missing; _FORTIFY_SOURCE is left
# out of a Debug build, which does not optimise.
find_program(TESSEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(TESSEL_DPKG_BUILDFLAGS AND NOT TESSEL_SANITIZE AND NOT TESSEL_FUZZ)
  set(tessel_hardening_default ON)
else()
  set(tessel_hardening_default OFF)
endif()
option(TESSEL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ${tessel_hardening_default})

# The hardening flags of dpkg-buildflags' VARIABLE, as a list, in out.
function(tessel_hardening_flags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TESSEL_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags INCLUDE REGEX
    "^(-D_FORTIFY_SOURCE=|-fstack-protector|-fstack-clash-protection|-fcf-protection|-Wformat|-Werror=format-security|-Wl,-z,)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(TESSEL_HARDENING)
  if(NOT TESSEL_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "TESSEL_HARDENING needs dpkg-buildflags (Debian's dpkg-dev)")
  endif()
  tessel_hardening_flags(CPPFLAGS tessel_cppflags)
  tessel_hardening_flags(CFLAGS tessel_cflags)
  tessel_hardening_flags(CXXFLAGS tessel_cxxflags)
  tessel_hardening_flags(LDFLAGS tessel_ldflags)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${tessel_cppflags}>"
                      "$<$<COMPILE_LANGUAGE:C>:${tessel_cflags}>"
                      "$<$<COMPILE_LANGUAGE:CXX>:${tessel_cxxflags}>")
  add_link_options(${tessel_ldflags})
  list(JOIN tessel_cppflags " " tessel_shown)
  list(JOIN tessel_cxxflags " " tessel_shown_cxx)
  list(JOIN tessel_ldflags " " tessel_shown_ld)
  message(STATUS "Debian hardening flags: ${tessel_shown} ${tessel_shown_cxx} ${tessel_shown_ld}")
endif()
