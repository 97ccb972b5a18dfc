#pragma once

#include "ArchiveEntryNames.h"
#include "DescriptionModel.h"
#include "JsonScanner.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

#include <vector>

namespace kdbtool {

// Reads and checks a build description:
//   {"entries": [{"path": "ProjectData.KDB", "database": {"tables": [{"name": "Region",
//     "fields": [{"name": "ID", "type": "int"}], "records": [[1]]}]}},
//    {"path": "docs/readme.txt", "text": "..."}]}
// Every rule broken gives an error naming the entry, table, record and field where it is.
// The file is read as it is needed, never whole: read() checks everything but the records,
// which readRecords() then hands out one at a time, checked as they come.
class DescriptionReader {
public:
    // False with error() when the file cannot be read or its frame is no valid description.
    bool read(const QString& path);
    const std::vector<EntrySpec>& entries() const { return m_entries; }
    const QString& error() const { return m_error; }

    // record(values) for every record of table (one value per field, as kvp::KdbWriter
    // takes them, QVariant() = absent); where names the table for messages ("entry 2
    // (P.KDB), table Region"). False with error() at the first bad record, or when record
    // returns false (error() then as record set it through fail()).
    bool readRecords(const TableSpec& table, const QString& where,
                     const std::function<bool(const std::vector<QVariant>&)>& record);
    bool fail(const QString& message);

private:
    // paths: those of the entries before; names: the same, as the project's entry-name
    // rule judges them.
    bool readEntry(const JsonScanner::Span& span, int index, QSet<QString>& paths, ArchiveEntryNames& names);
    bool readDatabase(const JsonScanner::Span& database, const QString& where, std::vector<TableSpec>& tables);
    bool readTable(const JsonScanner::Span& span, const QString& position, TableSpec& table);
    bool readValue(const QJsonValue& value, kvp::FieldType type, const QString& where, QVariant& out);
    // The members of the object at span, the last of each name kept, as Qt keeps them;
    // false with the scanner's error.
    bool membersOf(const JsonScanner::Span& span, QMap<QString, JsonScanner::Span>& members);
    bool scanFailed();

    JsonScanner m_scanner;
    std::vector<EntrySpec> m_entries;
    QString m_error;
};

} // namespace kdbtool
