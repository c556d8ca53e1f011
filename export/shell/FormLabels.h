// The tree labels of a page's forms. A form without NAME is shown by its
// FORMNAME made distinct from the NAMEs shown before it on the page, or, with
// no FORMNAME either, as "unnamed" with a running number. A number that makes
// a FORMNAME distinct is appended to the stored FORMNAME, so the export
// carries the name the tree shows.
#pragma once

#include <string>
#include <vector>

#include "ExportStoreModel.h"

namespace vantrel {

// The label of each item of the page, in store order; may change the
// FORMNAME of unnamed items.
std::vector<std::wstring> MakeFormLabels(WebPageNode& page);

// The label MakeFormLabels gave item of page, found without changing the
// page (the export worker reads the store the tree filled).
std::wstring FormLabelOf(const WebPageNode& page, const WebItemNode& item);

// format with its one "%s" or "%d" replaced by argument (the format is a
// text of the program's string table; the argument is taken literally).
std::wstring FillFormat(const std::wstring& format, const std::wstring& argument);
// The same for each "%s" or "%d" in turn, with the arguments in order.
std::wstring FillFormat(const std::wstring& format, const std::vector<std::wstring>& arguments);

} // namespace vantrel
