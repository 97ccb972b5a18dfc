#pragma once

#include "FieldType.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

struct sqlite3;

namespace kvp {

// Writes a new KDB database (used by kdb-tool and tests; the readers never write).
// Values: an invalid QVariant() is an absent value (a typed value is a value, even an empty
// QString or QByteArray); an int field takes an integer that fits in 32
// bits, int64 any integer, real a number, text a QString, stream a QByteArray of encoded
// stream bytes (StreamEncoder). Every call returns false with error() set on failure.
class KdbWriter {
public:
    KdbWriter() = default;
    ~KdbWriter(); // rolls back and closes when finish() was not reached
    KdbWriter(const KdbWriter&) = delete;
    KdbWriter& operator=(const KdbWriter&) = delete;

    // Creates path (an existing file is replaced).
    bool create(const QString& path);
    // Adds a table; its index (0, 1, ...) is returned through tableIndex. Names must be
    // unique and non-empty; field names unique and non-empty within the table.
    bool addTable(const QString& name, const std::vector<std::pair<QString, FieldType>>& fields,
                  int* tableIndex = nullptr);
    // Appends one record; values in field order, exactly one per field.
    bool addRecord(int tableIndex, const std::vector<QVariant>& values);
    // Commits and closes.
    bool finish();

    const QString& error() const { return m_error; }

private:
    bool exec(const char* sql);
    bool fail(const QString& message);

    sqlite3* m_db = nullptr;
    struct Table {
        QString name;
        std::vector<FieldType> types;
        int storeId;
    };
    std::vector<Table> m_tables;
    QString m_error;
};

} // namespace kvp
