# The window program Tessel on Qt: the Qt windows (qt/) over the windows'
# logic (tessel_form), which its tests, the benchmark and the screenshot
# program share.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(tessel_window STATIC ${TESSEL_QT_WINDOW_SOURCES})
set_target_properties(tessel_window PROPERTIES AUTOMOC ON)
target_include_directories(tessel_window PUBLIC ${CMAKE_CURRENT_LIST_DIR}/qt)
target_link_libraries(tessel_window PUBLIC Qt6::Widgets tessel_form)
# The log window's frame hints and the check that the X display answers
# talk to the X server directly (qt/ToolFrame.cpp, qt/DisplayCheck.cpp). Without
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

add_executable(Tessel ${CMAKE_CURRENT_LIST_DIR}/qt/Tessel.cpp)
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
