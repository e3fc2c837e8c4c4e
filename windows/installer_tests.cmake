# Tessel's installer for one architecture (arch, bin_${arch}), built by
# installer/installer.cmake, installed, used and uninstalled under Wine in
# a prefix of its own (installer/installer-under-wine.sh).
include(${CMAKE_CURRENT_SOURCE_DIR}/installer/installer.cmake)
if(installer_msi_${arch})
  add_test(NAME windows.${arch}.installer_under_wine
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/installer/installer-under-wine.sh
            ${CMAKE_CURRENT_BINARY_DIR}/installer-${arch}/wine-prefix ${arch} ${installer_msi_${arch}}
            ${bin_${arch}} ${TESSEL_ROOT}/dist/icons/tessel.ico
            ${CMAKE_CURRENT_BINARY_DIR}/Tessel-${PROJECT_VERSION}-$<IF:$<STREQUAL:${arch},x86>,x64,x86>.msi)
else()
  add_test(NAME windows.${arch}.installer_under_wine
    COMMAND sh -c "echo 'skipped: the installer was not built, wixl, msibuild or msiinfo (Debian packages wixl and msitools) or perl is missing'; exit 77")
endif()
set_tests_properties(windows.${arch}.installer_under_wine PROPERTIES
  SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_wine TIMEOUT 900)
