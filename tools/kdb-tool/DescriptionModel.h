#pragma once

#include "FieldType.h"
#include "JsonScanner.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// What a build description holds once its frame is checked: entries in the given order.
namespace kdbtool {

struct TableSpec {
    QString name;
    std::vector<std::pair<QString, kvp::FieldType>> fields;
    // Where the records array lies in the description (kind 0 when there is none); the
    // records are read one by one when the table is written.
    JsonScanner::Span records;
};

struct EntrySpec {
    QString path;
    QString place; // "entry 2 (P.KDB)", for messages
    bool isDatabase = false;
    std::vector<TableSpec> tables; // when isDatabase
    QByteArray content;            // otherwise: the text in UTF-8
};

} // namespace kdbtool
