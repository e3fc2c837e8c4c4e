// Handles that the command line's own layers give out on Windows (the
// streams read to their end, the copies of standard output): numbers from
// a range of their own, which the file access's table of small numbers
// never reaches, so that a layer tells its own handles from those beneath.
#pragma once

#include "FileAccess.h"

FileHandle NewOwnHandle();
