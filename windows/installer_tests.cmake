# The CTest entries of the installer under Wine, for one architecture
# (included in windows/CMakeLists.txt's loop over them).
