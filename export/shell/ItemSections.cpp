#include "ItemSections.h"

#include "ExportFileFormat.h"
#include "FormLabels.h"
#include "ResourceStrings.h"

namespace vantrel {

namespace {

WriteResult NothingToWrite(CExportWriter&) {
    return WriteResult::Nothing;
}

// The item as the tree shows it, from its group down: the labels of the
// tree items joined by " > ".
std::wstring Path(std::initializer_list<std::wstring> labels) {
    std::wstring path;
    for (const std::wstring& label : labels)
        path += (path.empty() ? L"" : L" > ") + label;
    return path;
}

std::wstring WebItemName(const WebPageNode& page, const WebItemNode& form) {
    return Path({page.TITLE + L"(" + page.URL + L")", FormLabelOf(page, form)});
}

std::wstring ApplicationItemName(const CDataApl* application, const CDataCaption* caption,
                                 const CDataItem& item) {
    return Path({application ? application->APLNAME : std::wstring(),
                 caption ? caption->CAPTION : std::wstring(),
                 item.NAME == kAnyItemName ? std::wstring(GetResourceString(22022)) : item.NAME});
}

// The device items' labels of a tree without the system's media list.
std::wstring DeviceItemName(int type) {
    switch (type) {
    case kItemFelica:
        return GetResourceString(22026);
    case kItemUsb:
        return GetResourceString(22072);
    case kItemSd:
        return GetResourceString(22073);
    case kItemFingerprint:
        return GetResourceString(22071);
    default:
        return L"TPM";
    }
}

// A section whose failure is told with the item's name.
template <typename Write, typename Name> SectionWrite Named(Write write, Name name) {
    return [write, name](CExportWriter& writer) {
        const WriteResult result = write(writer);
        if (result == WriteResult::Failed) writer.NameFaultItem(name());
        return result;
    };
}

} // namespace

SectionWrite SectionFor(const CExportStore& store, const CheckedItem& item) {
    const int type = item.type;
    if (type == 18) {
        void* handle = item.treeItem;
        const CExportStore* source = &store;
        return [source, handle](CExportWriter& writer) {
            // A tree item the store does not know (none carries its handle)
            // has nothing to write.
            for (const auto& page : source->Pages()) {
                for (const auto& form : page->items) {
                    if (!handle || form->treeItem != handle) continue;
                    const WriteResult result = writer.WriteWebFormItem(*page, *form);
                    if (result == WriteResult::Failed)
                        writer.NameFaultItem(WebItemName(*page, *form));
                    return result;
                }
            }
            return WriteResult::Nothing;
        };
    }
    if (type >= kItemPolicyFirst && type <= kItemPolicyLast)
        return [type](CExportWriter& writer) { return writer.WritePolicy(type); };
    if (type == 48) return [](CExportWriter& writer) { return writer.WriteWebFormOptions(); };
    if (type == 64) return [](CExportWriter& writer) { return writer.WriteAuthRules(); };
    if (type >= kItemTpm && type <= kItemSd) {
        return Named([type](CExportWriter& writer) { return writer.WriteAuthDevice(type); },
                     [type] { return DeviceItemName(type); });
    }
    if (type == 99) {
        const CDataApl* application = item.application;
        const CDataCaption* caption = item.caption;
        const CDataItem* appItem = item.appItem;
        if (!appItem) return NothingToWrite;
        return Named(
            [application, caption, appItem](CExportWriter& writer) {
                return writer.WriteApplicationItem(application, caption, *appItem);
            },
            [application, caption, appItem] {
                return ApplicationItemName(application, caption, *appItem);
            });
    }
    if (type == 112) return [](CExportWriter& writer) { return writer.WriteApplicationOptions(); };
    return NothingToWrite;
}

size_t UnreadSecrets(const CExportStore& store, const std::vector<CheckedItem>& items) {
    size_t count = 0;
    for (const CheckedItem& item : items) {
        const int type = item.type;
        if (type == 18 && item.treeItem) {
            for (const auto& page : store.Pages()) {
                for (const auto& form : page->items) {
                    if (form->treeItem != item.treeItem) continue;
                    for (const auto& control : form->controls)
                        count += control->unread ? 1 : 0;
                }
            }
        } else if (type == 99 && item.appItem) {
            for (const auto& control : item.appItem->controls)
                count += control->unread ? 1 : 0;
        } else if (type >= kItemPolicyFirst && type <= kItemPolicyLast) {
            count += store.PolicyUnread(type - kItemPolicyFirst) ? 1 : 0;
        } else if (type == 64) {
            const AuthRuleRecord& rule = store.Rule();
            count += rule.unread ? 1 : 0;
            // The logon mode is written only on the rule's line.
            count += rule.present && rule.logonModeUnread ? 1 : 0;
            count += static_cast<size_t>(store.Touch().unread);
        } else if (type >= kItemFingerprint && type <= kItemSd) {
            const AuthInfoNode* node = store.FindAuthInfo(type - kItemTpm);
            if (!node) continue;
            for (const AuthSlot& slot : node->slots) {
                count += slot.secretUnread ? 1 : 0;
                // Device information goes with a written secret only.
                count += slot.infoUnread && slot.length != 0 ? 1 : 0;
            }
        }
    }
    return count;
}

} // namespace vantrel
