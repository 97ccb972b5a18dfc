#ifndef QTX_HOST_TEXT_H
#define QTX_HOST_TEXT_H

#include "JsonAnswer.h"

#include <QString>

// Hands a result text to the host: converted to the local 8-bit code page, in memory that
// nobody ever frees, given to this one call (AnswerBlocks), so the pointer stays valid for the
// rest of the process, also after unload and after the library is unloaded.
const char* toHostText(const QString& text);
// The same for an answer of the services, written in UTF-8 for good already, as toHostText of
// the text it decodes to gives it: where that conversion would give the same bytes (a UTF-8
// code page, or plain ASCII in a code page that writes ASCII as it is), the answer itself;
// otherwise its conversion, which takes the answer's room.
const char* toHostText(const JsonAnswer& answer);

// Text arguments from the host; a null pointer counts as the empty text.
QString fromHostText(const char* text);

#endif
