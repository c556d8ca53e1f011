// The lines that the many-writer tests write: numbered per writer, of varying
// length, so that two appends mixing show as a line that does not parse or
// has the wrong length. Lines stay below the 1023-character cut.
#pragma once

#include "FenwixLogger.h"

namespace torva::fenwix::testing {

// Writes count lines for writer (at level 1, source ".\T.cpp", line number =
// writer) and adds the number of calls that answered 1 to *written.
void WriteNumberedLines(FenwixLogger& logger, int writer, int count, int* written);

} // namespace torva::fenwix::testing
