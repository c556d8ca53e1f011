// The registration dialog's rules for stored entries that a click or a
// re-registration concerns: which entries a re-registration replaces, and
// which button sends what is stored from a click.
#pragma once

#include "CDataWebForm.h"

#include <windows.h>
#include <mshtml.h>

#include <memory>
#include <string>

namespace regist {

// Moves the entries that a re-registration of the form at formIndex
// replaces into a form of their own under the page's key: those whose form
// no longer stands for them (the form at their index is gone, or is named or
// built otherwise, as the fill-in judges it) and that are this form's, bound
// to its index or standing for it from another index (the forms moved), or
// whose form is gone from the page. The
// entries of forms that still stand for them, and those of other forms, stay
// in page with their accounts. Null when none moved; an entry whose form
// cannot be read stays.
std::unique_ptr<CDataWebForm> TakeChangedEntries(IHTMLDocument2* document, CDataWebForm& page,
                                                 long formIndex, bool textAreasLeftOut);

// A button's value carrying " selected" stands for a chosen entry: the mark
// is dropped from value and select set to 1; otherwise both stay.
void TakeSelectedMark(std::wstring& value, int& select);

// The item's stored button of that kind, NAME and value (alt text for an
// image); null when it has none.
CDataWebButtonValue* FindButton(CDataWebItem& item, int kind, const std::wstring& name,
                                const std::wstring& value);

// The clicked input as the capture keeps a button: its kind (-1: not a
// submit or image input), NAME, and value or, for an image, alt text.
struct ClickedButton {
    int kind = -1;
    std::wstring name;
    std::wstring value;
};
ClickedButton ReadClicked(IUnknown* sender);

// The clicked button becomes item's only sending button, whatever the item
// had marked before; an item without its control is left as it is.
void MarkSender(CDataWebItem& item, const ClickedButton& clicked);

} // namespace regist
