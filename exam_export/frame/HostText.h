#ifndef QTX_HOST_TEXT_H
#define QTX_HOST_TEXT_H

#include <QByteArray>
#include <QString>

// Hands a result text to the host: converted to the local 8-bit code page into a
// buffer made for this one call and never released, so the pointer stays valid for
// the rest of the process, also after unload and after the library is unloaded.
const char* toHostText(const QString& text);
// The same for a text in UTF-8 (the services' JSON answers), as toHostText of the text it
// decodes to gives it. Where that conversion would give the same bytes (a UTF-8 code page,
// or plain ASCII in a code page that writes ASCII as it is), the bytes are copied once.
const char* toHostText(const QByteArray& utf8);

// Text arguments from the host; a null pointer counts as the empty text.
QString fromHostText(const char* text);

#endif
