# Tessel.exe, the window program, for this architecture: the windows'
# behaviour of loader/sources.cmake over the Win32 windows, on the engine
# of engine.cmake.
