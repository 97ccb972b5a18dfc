/*
 * Converts between field types and the names under which KdbWriter records them in kvp_fields.
 */
#include "FieldType.h"

namespace kvp {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Int: return QStringLiteral("int");
    case FieldType::Int64: return QStringLiteral("int64");
    case FieldType::Real: return QStringLiteral("real");
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Stream: return QStringLiteral("stream");
    }
    return QString();
}

bool fieldTypeFromName(const QString& name, FieldType& type)
{
    // Comparing with fieldTypeName keeps both directions in step; a type left out of this list
    // could not be read back. An unknown name leaves type unchanged.
    for (FieldType t : {FieldType::Int, FieldType::Int64, FieldType::Real, FieldType::Text, FieldType::Stream}) {
        if (name == fieldTypeName(t)) {
            type = t;
            return true;
        }
    }
    return false;
}

} // namespace kvp
