#pragma once

#include "DescriptionModel.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace kdbtool {

// Reads and checks a build description:
//   {"entries": [{"path": "ProjectData.KDB", "database": {"tables": [{"name": "Region",
//     "fields": [{"name": "ID", "type": "int"}], "records": [[1]]}]}},
//    {"path": "docs/readme.txt", "text": "..."}]}
// Every rule broken gives an error naming the entry, table, record and field where it is.
class DescriptionReader {
public:
    // False with error() when json is no valid description.
    bool read(const QByteArray& json);
    const std::vector<EntrySpec>& entries() const { return m_entries; }
    const QString& error() const { return m_error; }

    // The "database" object alone (as kdb-tool dump prints it); where names the place for
    // messages.
    bool readDatabase(const QJsonObject& database, const QString& where, std::vector<TableSpec>& tables);

private:
    bool fail(const QString& message);
    bool readTable(const QJsonValue& value, const QString& where, TableSpec& table);
    bool readValue(const QJsonValue& value, kvp::FieldType type, const QString& where, QVariant& out);

    std::vector<EntrySpec> m_entries;
    QString m_error;
};

} // namespace kdbtool
