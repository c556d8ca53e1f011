// A stored page as the export utility's reader reads it from the user's
// database (apart from the end-to-end tests' store: the reader's libraries
// declare the authentication cases in their own way).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct ExportedEntry {
    std::wstring name;
    std::int32_t autoInput = -1;
    // Every control's VALUE (a password in clear), in order.
    std::vector<std::wstring> values;
    // Whether a choice of a radio group, check box or list is stored as made.
    bool chosen = false;
};

// The entries of the page stored for the page beside the program, in their
// stored order; false when the database did not open or holds no such page.
bool ReadExportedEntries(const std::wstring& page, std::vector<ExportedEntry>& entries);

} // namespace e2e
