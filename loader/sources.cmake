# The window program's sources, read by the Linux build (loader/Tessel.cmake)
# and by the Windows cross builds (windows/cross/window.cmake): the windows'
# behaviour, free of any toolkit, which both compile; then each toolkit's
# windows over it. Full paths, so that a build in any folder can use them.
set(loader_dir ${CMAKE_CURRENT_LIST_DIR})

# The main window's logic and what it keeps apart from the controls.
set(TESSEL_FORM_SOURCES
  ${loader_dir}/MFormLogic.cpp
  ${loader_dir}/GaugeModel.cpp
  ${loader_dir}/LogLines.cpp
  ${loader_dir}/OpenWithPaths.cpp
  ${loader_dir}/TesselArguments.cpp)

# The Qt windows (Linux).
set(TESSEL_QT_WINDOW_SOURCES)

# The Win32 windows (Windows); the entry point, loader/win32/Tessel.cpp,
# and the resources are the program's own.
set(TESSEL_WIN32_WINDOW_SOURCES
  ${loader_dir}/win32/Unit1.cpp
  ${loader_dir}/win32/Unit2.cpp
  ${loader_dir}/win32/filedrag.cpp
  ${loader_dir}/win32/TGauge.cpp
  ${loader_dir}/win32/Dpi.cpp
  ${loader_dir}/win32/WindowClass.cpp
  ${loader_dir}/win32/ConsoleText.cpp)
