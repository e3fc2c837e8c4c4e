# tessel-cli.exe, and the tests that run it under Wine.
