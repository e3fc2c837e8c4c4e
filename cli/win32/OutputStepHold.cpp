// The hold at each step of writing is a Linux test hook only (it speaks
// over an inherited socket): on Windows the file access is handed back as
// it is, and the build the tests run there has the kill switch alone.
#include "OutputStepHold.h"

FileAccess &HoldingAtOutputSteps(FileAccess &files)
{
    return files;
}
