# The packing engine for Windows, and the engine's tests as a Windows program.
# The sources are the Linux build's portable ones with the Win32 layer in
# place of the POSIX one (packing/sources.cmake).
include(${TESSEL_ROOT}/packing/sources.cmake)
set(ENGINE_DIR ${TESSEL_ROOT}/packing)

add_library(tessel_codec_binding STATIC ${TESSEL_CODEC_BINDING_SOURCES} ${TESSEL_CODEC_BINDING_WIN32_SOURCES})
target_include_directories(tessel_codec_binding PUBLIC ${ENGINE_DIR})

add_library(tessel_engine STATIC ${TESSEL_ENGINE_SOURCES} ${TESSEL_ENGINE_WIN32_SOURCES})
target_include_directories(tessel_engine PUBLIC ${ENGINE_DIR})
target_compile_definitions(tessel_engine PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                _WIN32_WINNT=0x0600)
target_link_libraries(tessel_engine PUBLIC tessel_codec_binding)
