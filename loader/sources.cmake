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
  ${loader_dir}/DropList.cpp
  ${loader_dir}/CaptionColumns.cpp
  ${loader_dir}/OpenWithPaths.cpp
  ${loader_dir}/TesselArguments.cpp)

# The Qt windows (Linux): the main window and the log window, the drop
# target, the gauge, and what they need of the desktop. The program's entry
# point, Tessel.cpp, is apart: the tests and tools link the windows alone.
set(qt_dir ${loader_dir}/qt)
set(TESSEL_QT_WINDOW_SOURCES
  ${qt_dir}/Unit1.cpp
  ${qt_dir}/Unit1.h
  ${qt_dir}/Unit2.cpp
  ${qt_dir}/Unit2.h
  ${qt_dir}/filedrag.cpp
  ${qt_dir}/filedrag.h
  ${qt_dir}/TGauge.cpp
  ${qt_dir}/TGauge.h
  ${qt_dir}/ToolFrame.cpp
  ${qt_dir}/ToolFrame.h
  ${qt_dir}/WindowPlacement.cpp
  ${qt_dir}/WindowPlacement.h
  ${qt_dir}/DisplayCheck.cpp
  ${qt_dir}/DisplayCheck.h
  ${qt_dir}/CaptionFit.cpp
  ${qt_dir}/CaptionFit.h
  ${qt_dir}/WindowSystem.cpp
  ${qt_dir}/WindowSystem.h)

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
