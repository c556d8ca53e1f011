#include "RecordLine.h"

#include "AnsiText.h"
#include "TextEscape.h"

RecordLine::~RecordLine() {
    // Lines of an export without passphrase hold clear secrets.
    if (!m_text.empty()) ::SecureZeroMemory(m_text.data(), m_text.size());
}

void RecordLine::Close(Comma comma) {
    m_text += '"';
    if (comma == kWithComma) m_text += ',';
}

void RecordLine::Failed(EncodeStatus status, const wchar_t* field) {
    if (m_fault.status != EncodeStatus::Ok) return;
    m_fault.status = status;
    m_fault.part = m_part;
    m_fault.field = field ? field : L"";
}

void RecordLine::Number(int64_t value, Comma comma) {
    Open();
    m_text += std::to_string(value);
    Close(comma);
}

void RecordLine::Text(const std::wstring& text, const wchar_t* field, Comma comma) {
    Open();
    if (!AppendAnsi(text, m_text)) Failed(EncodeStatus::Unconvertible, field);
    Close(comma);
}

void RecordLine::PlainText(const std::wstring& text, const wchar_t* field, Comma comma) {
    Text(EscapeText(text, kEscapeMode), field, comma);
}

void RecordLine::Secret(const BYTE* data, DWORD length, int fieldKind, Comma comma,
                        const wchar_t* field) {
    Open();
    const EncodeStatus status = m_sealer.Seal(data, length, fieldKind, m_text);
    if (status != EncodeStatus::Ok) Failed(status, field);
    Close(comma);
}

void RecordLine::SecretText(const std::wstring& text, int fieldKind, const wchar_t* field,
                            Comma comma) {
    Secret(reinterpret_cast<const BYTE*>(text.data()),
           static_cast<DWORD>(text.size() * sizeof(wchar_t)), fieldKind, comma, field);
}

void RecordLine::Empty(Comma comma) {
    Open();
    Close(comma);
}
