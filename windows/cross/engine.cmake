# The packing engine for Windows, and the engine's tests as a Windows program.
