#ifndef QTX_HOST_TEXT_H
#define QTX_HOST_TEXT_H

#include <QString>

// Hands a result text to the host: converted to the local 8-bit code page into a
// buffer made for this one call and never released, so the pointer stays valid for
// the rest of the process, also after unload and after the library is unloaded.
const char* toHostText(const QString& text);

// Text arguments from the host; a null pointer counts as the empty text.
QString fromHostText(const char* text);

#endif
