#pragma once

#include <QString>

namespace kvp {

// Text of one field, as KVPDBRecord::getCString gives it.
class CString {
public:
    CString() = default;
    explicit CString(const QString& text) : m_text(text) {}

    // Length in UTF-16 code units; 0 for an absent value.
    int Length() const { return m_text.size(); }
    const QString& Text() const { return m_text; }
    operator const QString&() const { return m_text; }

private:
    QString m_text;
};

} // namespace kvp
