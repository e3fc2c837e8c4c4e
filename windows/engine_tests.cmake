# The packing engine's tests for one architecture (arch, bin_${arch}), under Wine.
