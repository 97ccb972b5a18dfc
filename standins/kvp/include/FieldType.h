#pragma once

#include <QString>

namespace kvp {

// Declared type of a table field. The names are those used by kdb-tool descriptions and
// stored in the database's own metadata: "int", "int64", "real", "text", "stream".
enum class FieldType { Int, Int64, Real, Text, Stream };

QString fieldTypeName(FieldType type);
// False when name is none of the five names (type is left unchanged then).
bool fieldTypeFromName(const QString& name, FieldType& type);

} // namespace kvp
