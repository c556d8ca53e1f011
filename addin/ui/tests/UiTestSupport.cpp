#include "UiTestSupport.h"

#include "GdiScopes.h"
#include "RelayState.h"

#include <algorithm>

void UseRelayBesideTestProgram() {
    RelayState::Instance().SetRelayFolder(torva::ProgramFolder());
}

torva::UniqueWindow MakeActiveOwner(int x, int y, int width, int height) {
    torva::UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"owner",
                                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                                                height, nullptr, nullptr, nullptr, nullptr));
    if (owner) {
        ::SetForegroundWindow(owner.get());
        ::SetActiveWindow(owner.get());
    }
    return owner;
}

RECT ChildRect(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT CentredOn(const RECT& reference, const RECT& own) {
    return {reference.left + ((reference.right - reference.left) - (own.right - own.left)) / 2,
            reference.top + ((reference.bottom - reference.top) - (own.bottom - own.top)) / 2};
}

SIZE MeasureInWindowFont(HWND window, const std::wstring& text) {
    SIZE extent{};
    torva::WindowDC dc(window);
    torva::SelectedObject font(dc.get(),
                               reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

bool Skipped(HWND control, const std::vector<int>& skipIds) {
    const int id = ::GetDlgCtrlID(control);
    for (int skip : skipIds)
        if (skip == id) return true;
    return false;
}

bool IsGroupBox(HWND control) {
    return ::lstrcmpiW(ClassOf(control).c_str(), L"Button") == 0 &&
           (static_cast<LONG>(::GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK) ==
               BS_GROUPBOX;
}

} // namespace

std::vector<std::wstring> OverlappingControls(HWND dialog, const std::vector<int>& skipIds) {
    std::vector<HWND> shown;
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        RECT rect = ChildRect(control);
        if (::IsWindowVisible(control) && !::IsRectEmpty(&rect) && !Skipped(control, skipIds))
            shown.push_back(control);
    }
    std::vector<std::wstring> overlapping;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            HWND a = shown[i];
            HWND b = shown[j];
            if (IsGroupBox(b) && !IsGroupBox(a)) std::swap(a, b);
            const RECT ra = ChildRect(a);
            const RECT rb = ChildRect(b);
            RECT both{};
            if (!::IntersectRect(&both, &ra, &rb)) continue;
            if (IsGroupBox(a) && !IsGroupBox(b)) {
                // Inside the frame, below the caption's line, clear of the edges.
                const int caption = MeasureInWindowFont(a, L"Ag").cy;
                if (rb.left > ra.left && rb.right < ra.right && rb.top >= ra.top + caption &&
                    rb.bottom < ra.bottom)
                    continue;
            }
            overlapping.push_back(std::to_wstring(::GetDlgCtrlID(a)) + L"/" +
                                  std::to_wstring(::GetDlgCtrlID(b)));
        }
    }
    return overlapping;
}
