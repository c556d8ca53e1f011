// One record line of the export file being built: quoted fields, each
// followed by a comma unless it is the line's last, and CR LF. The first
// field that cannot be written (a character outside the code page, a failed
// encryption) marks the whole line failed; such a line is never written, and
// the line keeps which field it was.
#pragma once

#include "FieldSealer.h"

#include <cstdint>
#include <string>

// Why a section could not be written. A field that could not be made has a
// status other than Ok (Unconvertible: a character the code page cannot
// hold) and is named by its record field and the part of the item it belongs
// to; with status Ok the file refused a write.
struct WriteFault {
    EncodeStatus status = EncodeStatus::Ok;
    std::wstring item;  // the exported item, named by whoever chose the section
    std::wstring part;  // within the item: a control, a slot; empty for the item's own fields
    std::wstring field; // the field's name in the record ("TITLE", "VALUE", ...)
};

class RecordLine {
public:
    enum Comma { kWithComma, kLast, kNoComma };

    explicit RecordLine(FieldSealer& sealer) : m_sealer(sealer) {}
    ~RecordLine();

    // The fields that follow belong to part of the item (a control, a slot).
    void Within(std::wstring part) { m_part = std::move(part); }

    void Number(int64_t value, Comma comma = kWithComma);
    // A text of the store, already escaped; field names it in a fault.
    void Text(const std::wstring& text, const wchar_t* field, Comma comma = kWithComma);
    // A text that was not escaped when loaded (application data, device texts).
    void PlainText(const std::wstring& text, const wchar_t* field, Comma comma = kWithComma);
    void Secret(const BYTE* data, DWORD length, int fieldKind, Comma comma = kWithComma,
                const wchar_t* field = L"");
    // A text through the secret-field encoder as its UTF-16 bytes: the text
    // as held, which the encoder escapes only when it writes it unsealed.
    void SecretText(const std::wstring& text, int fieldKind, const wchar_t* field,
                    Comma comma = kWithComma);
    void Empty(Comma comma = kWithComma);
    void End() { m_text += "\r\n"; }

    bool Ok() const noexcept { return m_fault.status == EncodeStatus::Ok; }
    // The first field that failed (item left empty); status Ok when none did.
    const WriteFault& Fault() const noexcept { return m_fault; }
    const std::string& Bytes() const noexcept { return m_text; }

private:
    void Open() { m_text += '"'; }
    void Close(Comma comma);
    void Failed(EncodeStatus status, const wchar_t* field);

    FieldSealer& m_sealer;
    std::string m_text;
    std::wstring m_part;
    WriteFault m_fault;
};
