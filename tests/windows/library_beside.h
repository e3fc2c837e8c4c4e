// Where the Windows test program finds the LZSS.DLL under test: beside it.
#pragma once

#include <string>

std::string LibraryBesideTheProgram();
