#include "ExportedPage.h"

#include "CExportStore.h"
#include "E2eSupport.h"

namespace e2e {

bool ReadExportedEntries(const std::wstring& page, std::vector<ExportedEntry>& entries) {
    CExportStore store;
    if (store.Load() != 1) return false;
    for (const auto& loaded : store.Pages()) {
        if (loaded->URL != PageUrl(page)) continue;
        entries.clear();
        for (const auto& item : loaded->items) {
            ExportedEntry entry;
            entry.name = item->NAME;
            entry.autoInput = item->AUTOINPUT;
            for (const auto& control : item->controls) {
                entry.values.push_back(control->VALUE);
                for (const auto& element : control->elements)
                    entry.chosen = entry.chosen || element.SELECT == 1;
            }
            entries.push_back(std::move(entry));
        }
        return true;
    }
    return false;
}

} // namespace e2e
