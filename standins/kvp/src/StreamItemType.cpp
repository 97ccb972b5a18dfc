/*
 * Translates stream item types to fixed names and back.
 */
#include "StreamItemType.h"

namespace kvp {

QString streamItemTypeName(StreamItemType type)
{
    switch (type) {
    case StreamItemType::Int: return QStringLiteral("int");
    case StreamItemType::Int64: return QStringLiteral("int64");
    case StreamItemType::Real: return QStringLiteral("real");
    case StreamItemType::Bool: return QStringLiteral("bool");
    case StreamItemType::Text: return QStringLiteral("text");
    case StreamItemType::Stream: return QStringLiteral("stream");
    }
    return QStringLiteral("unknown");
}

bool streamItemTypeFromName(const QString& name, StreamItemType& type)
{
    // Compares against streamItemTypeName, so the spelling is kept in one place; a new type must
    // be added to this list too. The match is case-sensitive, and an unmatched name, "unknown"
    // included, leaves type untouched.
    for (StreamItemType t : {StreamItemType::Int, StreamItemType::Int64, StreamItemType::Real, StreamItemType::Bool,
                             StreamItemType::Text, StreamItemType::Stream}) {
        if (name == streamItemTypeName(t)) {
            type = t;
            return true;
        }
    }
    return false;
}

} // namespace kvp
