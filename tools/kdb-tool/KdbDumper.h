#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include <functional>

namespace kdbtool {

// Reads a KDB database into the "database" object of a build description: tables in
// creation order with their fields, records in insertion order, streams as item arrays,
// absent values as null. int64 values beyond +-2^53 lose precision in JSON.
class KdbDumper {
public:
    // False with error when the file is no readable KDB database or a stream is malformed.
    static bool dump(const QString& path, QJsonObject& database, QString& error);
    // The same object printed as indented JSON (as QJsonDocument indents it), record by
    // record: memory stays that of one record whatever the size of the file. The whole
    // file is checked before anything is printed, so a failure prints nothing.
    static bool print(const QString& path, QTextStream& out, QString& error);

private:
    // table(object without "records") at the start of each table, record(values) for each
    // of its records, endTable() after them; stops at the first failure.
    static bool visit(const QString& path, QString& error, const std::function<void(const QJsonObject&)>& table,
                      const std::function<void(const QJsonArray&)>& record, const std::function<void()>& endTable);
};

} // namespace kdbtool
