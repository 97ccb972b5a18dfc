#pragma once

#include <QJsonObject>
#include <QString>

namespace kdbtool {

// Reads a KDB database into the "database" object of a build description: tables in
// creation order with their fields, records in insertion order, streams as item arrays,
// absent values as null. int64 values beyond +-2^53 lose precision in JSON.
class KdbDumper {
public:
    // False with error when the file is no readable KDB database or a stream is malformed.
    static bool dump(const QString& path, QJsonObject& database, QString& error);
};

} // namespace kdbtool
