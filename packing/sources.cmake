# The engine's sources, read by the Linux build (packing/CMakeLists.txt) and
# by the Windows cross builds (windows/cross/engine.cmake): what every
# system compiles, then what each system's own layer adds. Full paths, so
# that a build in any folder can use them as they are.
set(engine_dir ${CMAKE_CURRENT_LIST_DIR})

# The codec binding: loads LZSS.DLL and holds its entry points.
set(TESSEL_CODEC_BINDING_SOURCES ${engine_dir}/LZSSDLL.cpp)
set(TESSEL_CODEC_BINDING_POSIX_SOURCES ${engine_dir}/posix/CodecLibrary.cpp)
set(TESSEL_CODEC_BINDING_WIN32_SOURCES ${engine_dir}/win32/CodecLibrary.cpp)

set(TESSEL_ENGINE_SOURCES
  ${engine_dir}/BatchTargets.cpp
  ${engine_dir}/GuardSlots.cpp
  ${engine_dir}/OutputSources.cpp
  ${engine_dir}/NameRefusals.cpp
  ${engine_dir}/NameRules.cpp
  ${engine_dir}/PackNames.cpp
  ${engine_dir}/PendingOutput.cpp
  ${engine_dir}/InputMap.cpp
  ${engine_dir}/PieceRead.cpp
  ${engine_dir}/ResponsiveWait.cpp
  ${engine_dir}/RecordWalk.cpp
  ${engine_dir}/PackingEngine.cpp
  ${engine_dir}/PackingOutputSteps.cpp
  ${engine_dir}/PackingEncode.cpp
  ${engine_dir}/PackingDecode.cpp
  ${engine_dir}/PackingJobs.cpp
  ${engine_dir}/TargetPermissions.cpp
  ${engine_dir}/TemporaryName.cpp)

# What the engine asks of the system (files, maps, interruptions,
# permissions, memory) is declared in this folder and done in a folder for
# each system.
set(TESSEL_ENGINE_POSIX_SOURCES
  ${engine_dir}/posix/InterruptCleanup.cpp
  ${engine_dir}/posix/LargeMemory.cpp
  ${engine_dir}/posix/MapGuard.cpp
  ${engine_dir}/posix/PagesAhead.cpp
  ${engine_dir}/posix/StoredNameText.cpp
  ${engine_dir}/posix/SystemFileAccess.cpp
  ${engine_dir}/posix/TargetPermissions.cpp)

set(TESSEL_ENGINE_WIN32_SOURCES
  ${engine_dir}/win32/ErrorNumber.cpp
  ${engine_dir}/win32/InterruptCleanup.cpp
  ${engine_dir}/win32/LargeMemory.cpp
  ${engine_dir}/win32/MapGuard.cpp
  ${engine_dir}/win32/PagesAhead.cpp
  ${engine_dir}/win32/StoredNameText.cpp
  ${engine_dir}/win32/SystemFileAccess.cpp
  ${engine_dir}/win32/SystemPath.cpp)
