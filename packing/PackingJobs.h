// The encode and decode batches over the front end's file list. Within one
// batch no output replaces a file that a later item names or that the batch
// has written (a second record of one name included): it is refused with
// "Error : X would replace a file of this batch !" and the skip line, and
// the batch goes on.
#pragma once

#include "BatchFrontEnd.h"
#include "BatchOptions.h"

struct TCodecEntries;
class FileAccess;

// Runs BtnDoEncodeClick's batch: every listed file packed into its own
// ".LZS" file, or all of them into the merged file when merge is ticked.
void RunEncodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files);

// Runs BtnDoDecodeClick's batch: every listed packed file unpacked into the
// folder that holds it.
void RunDecodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files);

// The same batches, returning how many listed files failed (a refused or
// unwritten file or record; not the warnings). tessel-cli exits on this, and
// passes its command line's choices as options.
int CountedEncodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options = {});
int CountedDecodeBatch(BatchFrontEnd &front_end, const TCodecEntries &codec, FileAccess &files,
                       const BatchOptions &options = {});

// The file layer over POSIX that the jobs use unless told otherwise.
FileAccess &SystemFileAccess();
