# The window program Tessel, and the window code it shares with its tests,
# the benchmark and the screenshot program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)

add_library(tessel_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit1.h
  ${CMAKE_CURRENT_LIST_DIR}/Unit2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit2.h
  ${CMAKE_CURRENT_LIST_DIR}/filedrag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filedrag.h
  ${CMAKE_CURRENT_LIST_DIR}/TGauge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TGauge.h
  ${TESSEL_FORM_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/ToolFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.h
  ${CMAKE_CURRENT_LIST_DIR}/DisplayCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptionFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptionFit.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.h)
set_target_properties(tessel_window PROPERTIES AUTOMOC ON)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/TesselArguments.cpp PROPERTIES
  COMPILE_DEFINITIONS TESSEL_VERSION="${PROJECT_VERSION}")
target_include_directories(tessel_window PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tessel_window PUBLIC Qt6::Widgets tessel_engine)
# The log window's frame hints and the check that the X display answers
# talk to the X server directly (ToolFrame.cpp, DisplayCheck.cpp). Without
# libxcb's headers (a Wayland-only system) the program is still built and
# leaves both out, which the configure step says.
find_path(TESSEL_XCB_INCLUDE_DIR xcb/xcb.h)
find_library(TESSEL_XCB_LIBRARY xcb)
if(TESSEL_XCB_INCLUDE_DIR AND TESSEL_XCB_LIBRARY)
  target_include_directories(tessel_window PRIVATE ${TESSEL_XCB_INCLUDE_DIR})
  target_link_libraries(tessel_window PRIVATE ${TESSEL_XCB_LIBRARY})
  target_compile_definitions(tessel_window PRIVATE TESSEL_HAVE_XCB)
else()
  message(STATUS "Tessel without libxcb: no frame hints for the log window, no X display check")
endif()

add_executable(Tessel ${CMAKE_CURRENT_LIST_DIR}/Tessel.cpp)
target_link_libraries(Tessel PRIVATE tessel_window)
# The window icon of both windows, compiled into the program.
target_sources(Tessel PRIVATE ${PROJECT_SOURCE_DIR}/dist/icons/tessel.qrc)
set_target_properties(Tessel PROPERTIES AUTORCC ON)
# LZSS.DLL ships in the program's own folder.
set_target_properties(Tessel PROPERTIES BUILD_RPATH "$ORIGIN")

# Makes the README's screenshots (scripts/screenshots.sh); not installed.
add_executable(tessel-screenshots ${PROJECT_SOURCE_DIR}/docs/screenshots.cpp)
target_link_libraries(tessel-screenshots PRIVATE tessel_window)
set_target_properties(tessel-screenshots PROPERTIES BUILD_RPATH "$ORIGIN")
