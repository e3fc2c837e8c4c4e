# Tessel-<version>-<arch>.msi for one architecture (arch, bin_${arch}):
# Tessel.wxs built by wixl (Debian package wixl) over the programs of
# that build and the texts of the zip (build_msi.cmake). Sets
# installer_msi_${arch} to the package, or to nothing where the tools are
# missing.
find_program(WIXL_PROGRAM wixl)
find_program(MSIBUILD_PROGRAM msibuild)
find_program(MSIINFO_PROGRAM msiinfo)
find_program(PERL_PROGRAM perl)
set(installer_msi_${arch} "")
if(NOT WIXL_PROGRAM OR NOT MSIBUILD_PROGRAM OR NOT MSIINFO_PROGRAM OR NOT PERL_PROGRAM)
  message(STATUS "Tessel's installer for Windows ${arch}: not built, wixl, msibuild or msiinfo "
                 "(Debian packages wixl and msitools: scripts/deps.sh windows) or perl is missing")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../package/licences.cmake)
set(installer_msi_${arch} ${CMAKE_CURRENT_BINARY_DIR}/Tessel-${PROJECT_VERSION}-${arch}.msi)
get_filename_component(package_dir ${CMAKE_CURRENT_LIST_DIR}/../package ABSOLUTE)
add_custom_command(OUTPUT ${installer_msi_${arch}}
  COMMAND ${CMAKE_COMMAND} -DWIXL=${WIXL_PROGRAM} -DMSIBUILD=${MSIBUILD_PROGRAM} -DMSIINFO=${MSIINFO_PROGRAM}
          -DPERL=${PERL_PROGRAM} -DARCH=${arch} -DVERSION=${PROJECT_VERSION} -DBIN=${bin_${arch}}
          -DPACKAGE_DIR=${package_dir} -DLICENCE_MINGW=${licence_mingw_runtime}
          -DLICENCE_GCC=${licence_gcc_runtime} -DICON=${TESSEL_ROOT}/dist/icons/tessel.ico
          -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/installer-stage-${arch} -DMSI=${installer_msi_${arch}}
          -DEPOCH=${TESSEL_SOURCE_DATE_EPOCH} -P ${CMAKE_CURRENT_LIST_DIR}/build_msi.cmake
  DEPENDS lzss_windows_${arch} ${bin_${arch}}/Tessel.exe ${bin_${arch}}/tessel-cli.exe ${bin_${arch}}/LZSS.DLL
          ${package_dir}/TESSEL-CLI.txt ${package_dir}/LICENCE-NOTES.txt ${package_dir}/require_window_program.cmake
          ${licence_mingw_runtime} ${licence_gcc_runtime} ${TESSEL_ROOT}/dist/icons/tessel.ico
          ${CMAKE_CURRENT_LIST_DIR}/Tessel.wxs ${CMAKE_CURRENT_LIST_DIR}/build_msi.cmake
          ${CMAKE_CURRENT_LIST_DIR}/fix_package_stamps.pl
  COMMENT "Building Tessel-${PROJECT_VERSION}-${arch}.msi"
  VERBATIM)
add_custom_target(tessel_msi_${arch} ALL DEPENDS ${installer_msi_${arch}})
