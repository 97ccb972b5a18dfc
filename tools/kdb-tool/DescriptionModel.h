#pragma once

#include "FieldType.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// What a build description holds once checked: entries in the given order.
namespace kdbtool {

struct TableSpec {
    QString name;
    std::vector<std::pair<QString, kvp::FieldType>> fields;
    // One value per field, as kvp::KdbWriter takes them (QVariant() = absent).
    std::vector<std::vector<QVariant>> records;
};

struct EntrySpec {
    QString path;
    bool isDatabase = false;
    std::vector<TableSpec> tables; // when isDatabase
    QByteArray content;            // otherwise: the text in UTF-8
};

} // namespace kdbtool
