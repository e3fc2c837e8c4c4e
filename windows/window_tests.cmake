# The CTest entries of Tessel.exe under Wine on an X server, for one
# architecture (included in windows/CMakeLists.txt's loop over them).
