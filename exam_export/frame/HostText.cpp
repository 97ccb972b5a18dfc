#include "HostText.h"

#include <QByteArray>
#include <cstring>

const char* toHostText(const QString& text)
{
    const QByteArray local = text.toLocal8Bit();
    // Plain heap memory rather than a Qt object: it must outlive every static and
    // every library of the process, and nobody ever frees it.
    char* out = new char[static_cast<size_t>(local.size()) + 1];
    std::memcpy(out, local.constData(), static_cast<size_t>(local.size()));
    out[local.size()] = '\0';
    return out;
}

QString fromHostText(const char* text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}
