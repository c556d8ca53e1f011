#include "RegistEntries.h"

#include "FormMatcher.h"
#include "RegistHtml.h"

namespace regist {

namespace {

constexpr wchar_t kSelectedMark[] = L" selected";

} // namespace

std::unique_ptr<CDataWebForm> TakeChangedEntries(IHTMLDocument2* document, CDataWebForm& page,
                                                 long formIndex, bool textAreasLeftOut) {
    CComPtr<IHTMLElementCollection> forms;
    long formCount = 0;
    if (!document || FAILED(document->get_forms(&forms)) || !forms ||
        FAILED(forms->get_length(&formCount)))
        return nullptr;
    CComPtr<IHTMLElement> given;
    if (formIndex >= 0 && formIndex < formCount &&
        FAILED(FormMatcher::ElementAt(forms, formIndex, &given)))
        return nullptr;
    std::unique_ptr<CDataWebForm> changed;
    auto& items = page.m_items;
    for (auto it = items.begin(); it != items.end();) {
        const CDataWebItem& item = **it;
        bool stands = false;
        bool known = true;
        if (item.m_nIndex >= 0 && item.m_nIndex < formCount) {
            CComPtr<IHTMLElement> form;
            known = SUCCEEDED(FormMatcher::ElementAt(forms, item.m_nIndex, &form)) &&
                    SUCCEEDED(FormMatcher::StandsFor(form, item, textAreasLeftOut, stands));
        }
        // Another form's entry is not this re-registration's to replace,
        // unless it stands for this form now; one whose form is gone from
        // the page stands for none and goes (the fill-in asks about it).
        bool ours = item.m_nIndex == formIndex || item.m_nIndex < 0 || item.m_nIndex >= formCount;
        if (!ours && known && !stands && given)
            known = SUCCEEDED(FormMatcher::StandsFor(given, item, textAreasLeftOut, ours));
        if (stands || !known || !ours) {
            ++it;
            continue;
        }
        if (!changed) {
            changed = std::make_unique<CDataWebForm>();
            changed->m_strKey = page.m_strKey;
            changed->m_strUrl = page.m_strUrl;
        }
        changed->m_items.push_back(std::move(*it));
        it = items.erase(it);
    }
    return changed;
}

void TakeSelectedMark(std::wstring& value, int& select) {
    const size_t at = value.find(kSelectedMark);
    if (at == std::wstring::npos) return;
    value.erase(at, sizeof kSelectedMark / sizeof kSelectedMark[0] - 1);
    select = 1;
}

CDataWebButtonValue* FindButton(CDataWebItem& item, int kind, const std::wstring& name,
                                const std::wstring& value) {
    for (auto& ctrl : item.m_ctrls) {
        CDataWebButtonValue* button = ctrl->ButtonValue();
        if (ctrl->m_nType == kind && ctrl->m_strName == name && button &&
            button->m_strValue == value)
            return button;
    }
    return nullptr;
}

ClickedButton ReadClicked(IUnknown* sender) {
    ClickedButton clicked;
    CComPtr<IHTMLElement> element = As<IHTMLElement>(sender, IID_IHTMLElement);
    if (!element || TagName(element) != L"INPUT") return clicked;
    const std::wstring type = Lower(InputType(element));
    if (type == L"image") {
        auto image = As<IHTMLInputImage>(element, IID_IHTMLInputImage);
        if (!image) return clicked;
        BSTR nameText = nullptr;
        BSTR altText = nullptr;
        (void)image->get_name(&nameText);
        (void)image->get_alt(&altText);
        clicked.kind = D_WEB_CTRL_IMAGE;
        clicked.name = TakeBstr(nameText);
        clicked.value = TakeBstr(altText);
    } else if (type == L"submit") {
        clicked.kind = D_WEB_CTRL_SUBMIT;
        clicked.name = ControlName(element);
        (void)ReadValue(element, clicked.value);
        // As the capture reads a button's value: without a " selected" mark.
        int selected = 0;
        TakeSelectedMark(clicked.value, selected);
    }
    return clicked;
}

void MarkSender(CDataWebItem& item, const ClickedButton& clicked) {
    const CDataWebButtonValue* sender = FindButton(item, clicked.kind, clicked.name, clicked.value);
    if (!sender) return;
    for (auto& ctrl : item.m_ctrls) {
        CDataWebButtonValue* button = ctrl->ButtonValue();
        if ((ctrl->m_nType == D_WEB_CTRL_SUBMIT || ctrl->m_nType == D_WEB_CTRL_IMAGE) && button)
            button->m_nSelected = button == sender ? 1 : 0;
    }
}

} // namespace regist
