// Test support: the texts of a dialog that do not show whole. Each visible
// static text and button is laid out with DrawText as the control lays it
// out (wrapped at its width where it wraps, "&" taken as it takes it), in
// the dialog's font, and compared with the room the control gives its text:
// its client width, less the box of a check box or radio button, the frame
// of a group box or the edges of a push button, and its client height.
#pragma once

#include "GdiScopes.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace torva::test {

namespace cut_texts {

inline std::wstring TextOf(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

inline bool IsClass(HWND window, const wchar_t* name) {
    wchar_t found[64] = {};
    return ::GetClassNameW(window, found, 64) > 0 && ::lstrcmpiW(found, name) == 0;
}

} // namespace cut_texts

// One entry per cut text: the control's id, its text, the room it has and
// the size its text needs. skipIds: controls left out.
inline std::vector<std::wstring> CutTexts(HWND dialog, const std::vector<int>& skipIds = {}) {
    using namespace cut_texts;
    std::vector<std::wstring> cut;
    const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
    torva::WindowDC dc(dialog);
    torva::SelectedObject selected(dc.get(), font ? font : ::GetStockObject(SYSTEM_FONT));
    // A check box's text starts half a digit after its box.
    INT digit = 0;
    ::GetCharWidth32W(dc.get(), L'0', L'0', &digit);
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(control);
        if (!::IsWindowVisible(control) ||
            std::find(skipIds.begin(), skipIds.end(), id) != skipIds.end())
            continue;
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
        RECT client{};
        ::GetClientRect(control, &client);
        UINT format = DT_CALCRECT | DT_EXPANDTABS;
        int box = 0;          // what the control draws beside its text
        bool caption = false; // a group box's text stands on its frame
        if (IsClass(control, L"Static")) {
            switch (style & SS_TYPEMASK) {
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT:
                format |= DT_WORDBREAK;
                break;
            case SS_LEFTNOWORDWRAP:
            case SS_SIMPLE:
                break;
            default: // pictures, frames
                continue;
            }
            if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        } else if (IsClass(control, L"Button")) {
            switch (style & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE:
                box = ::GetSystemMetrics(SM_CXMENUCHECK) + digit / 2;
                break;
            case BS_GROUPBOX:
                box = 16;
                caption = true;
                break;
            case BS_OWNERDRAW:
                continue;
            default:
                box = 4;
                break;
            }
            format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        } else {
            continue;
        }
        const std::wstring text = TextOf(control);
        if (text.empty()) continue;
        const int room = client.right - box;
        RECT needed{0, 0, std::max(1, room), 0};
        ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &needed, format);
        if (needed.right > room || (!caption && needed.bottom > client.bottom)) {
            cut.push_back(std::to_wstring(id) + L" \"" + text + L"\": room " +
                          std::to_wstring(room) + L" x " + std::to_wstring(client.bottom) +
                          L", needs " + std::to_wstring(needed.right) + L" x " +
                          std::to_wstring(needed.bottom));
        }
    }
    return cut;
}

} // namespace torva::test
