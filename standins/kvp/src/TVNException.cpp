/*
 * Keeps the message as UTF-8 for what() and as QString.
 */
#include "TVNException.h"

TVNException::TVNException(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
