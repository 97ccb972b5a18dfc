#pragma once

#include <QString>

#include <stdexcept>

// Failure of a zip operation. Derives from std::runtime_error so that a handler of standard
// runtime errors also sees it.
class TVNException : public std::runtime_error {
public:
    explicit TVNException(const QString& message);
    const QString& GetMessage() const { return m_message; }

private:
    QString m_message;
};
