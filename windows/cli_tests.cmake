# tessel-cli.exe's tests for one architecture (arch, bin_${arch}), under Wine.
