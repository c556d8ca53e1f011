// Labels that name the boxes to their right, sized to their texts: a label
// placed by a fixed table is as wide as its text in the font it shows, and
// the boxes it names start clear of it, whatever the font and resolution.
#pragma once

#include "GdiScopes.h"

#include <windows.h>

#include <climits>
#include <initializer_list>

namespace torva {

struct LabelAndBox {
    int label;
    int box;
};

// The size control's text (its first 255 characters) takes on one line as
// a static text draws it, in the control's own font ("&" marks the next
// character unless SS_NOPREFIX). FALSE when a device context or the font
// cannot be had.
inline BOOL MeasureLabelText(HWND control, SIZE* size) noexcept {
    if (!control || !size) return FALSE;
    wchar_t text[256] = {};
    const int length = ::GetWindowTextW(control, text, 256);
    torva::WindowDC dc(control);
    if (!dc.get()) return FALSE;
    const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0));
    torva::SelectedObject selected(dc.get(), font ? font : ::GetStockObject(SYSTEM_FONT));
    if (!selected.ok()) return FALSE;
    UINT format = DT_CALCRECT | DT_SINGLELINE;
    if (::GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
    RECT needed{};
    if (!::DrawTextW(dc.get(), text, length, &needed, format)) return FALSE;
    *size = SIZE{needed.right, needed.bottom};
    return TRUE;
}

// Makes each label of rows (child windows of dialog, by id) as wide as its
// text and at least one text line high, its left and top edges kept, and
// moves the left edge of every box to one column: the boxes' own left edge
// where that is clear of every label by gap pixels, else gap pixels right of
// the widest label. A box keeps its right edge. FALSE when a control is
// missing or a label cannot be measured; the others are fitted all the same.
inline BOOL FitLabelColumn(HWND dialog, std::initializer_list<LabelAndBox> rows, int gap) noexcept {
    BOOL all = TRUE;
    LONG column = LONG_MIN;
    auto rectOf = [dialog](HWND control) {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    for (const LabelAndBox& row : rows) {
        const HWND label = ::GetDlgItem(dialog, row.label);
        const HWND box = ::GetDlgItem(dialog, row.box);
        SIZE text{};
        if (!label || !box || !MeasureLabelText(label, &text)) {
            all = FALSE;
            continue;
        }
        const RECT place = rectOf(label);
        const LONG height = place.bottom - place.top > text.cy ? place.bottom - place.top : text.cy;
        ::SetWindowPos(label, nullptr, place.left, place.top, text.cx, height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        const LONG clear = place.left + text.cx + gap;
        const LONG own = rectOf(box).left;
        if (clear > column) column = clear;
        if (own > column) column = own;
    }
    for (const LabelAndBox& row : rows) {
        const HWND box = ::GetDlgItem(dialog, row.box);
        if (!box || column == LONG_MIN) continue;
        const RECT place = rectOf(box);
        ::SetWindowPos(box, nullptr, column, place.top, place.right - column,
                       place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return all;
}

} // namespace torva
