// Reading a large file or payload whole. Fresh memory gets its pages from
// the kernel one fault at a time as a read fills it, and one read() takes
// those faults on one core: a large read goes in pieces over several
// threads instead, each filling its own part of the buffer.
#pragma once

#include "FileAccess.h"
#include "ResponsiveWait.h"

#include <cstddef>
#include <cstdint>

// Reads exactly size bytes, which stand at offset in the file and where
// the file's position stands, into buffer; the position then stands behind
// them. False when fewer bytes are there or a read fails. A read in pieces
// is done on threads of their own while the calling thread keeps
// responsive.
bool ReadInPieces(FileAccess &files, FileHandle file, uint8_t *buffer, size_t size, int64_t offset,
                  const KeepResponsive &keep_responsive);
