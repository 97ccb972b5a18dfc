/*
 * Composes plain texts from the tables of an open project database, reading records in insertion
 * order. The combined text starts with the result of the version lookup, so an empty version
 * carries through as an empty first part. Nothing is kept between calls.
 */
#include "ProjectDatabaseQueries.h"

#include "CDatabase.h"
#include "CTable.h"
#include "TableRecords.h"

QString readProjectVersion(kvp::CDatabase* projectDatabase)
{
    if (!projectDatabase)
        return QString();
    kvp::CTable* table = projectDatabase->GetTable(QStringLiteral("VersionInfo"));
    if (!table)
        return QString();
    const TableRecords records(table, TableRecords::Order::Insertion);
    const int count = table->RecordCount();
    // Without this check an empty table would ask for the address of record -1.
    if (count <= 0)
        return QString();
    // In insertion order the last index is the record inserted last: with 3 records, address(2) is
    // read.
    return KVPDBRecord(table, records.address(count - 1)).getGString(QStringLiteral("ProjectDataVersion"));
}

QString versionRegionFloorInfo(kvp::CDatabase* projectDatabase)
{
    if (!projectDatabase)
        return QString();
    kvp::CTable* regions = projectDatabase->GetTable(QStringLiteral("Region"));
    kvp::CTable* floors = projectDatabase->GetTable(QStringLiteral("Floor"));

    // Version 5, region 1 "A" and its floor 2 "F1" with code "C" give "5&1+A;&1+2+F1+C;".
    QString text = readProjectVersion(projectDatabase);
    text += QLatin1Char('&');
    TableRecords(regions, TableRecords::Order::Insertion).forEach([&](const KVPDBRecord& r) {
        text += r.getGString(QStringLiteral("ID")) + QLatin1Char('+') + r.getGString(QStringLiteral("Description"))
                + QLatin1Char(';');
    });
    text += QLatin1Char('&');
    TableRecords(floors, TableRecords::Order::Insertion).forEach([&](const KVPDBRecord& r) {
        text += r.getGString(QStringLiteral("RegionID")) + QLatin1Char('+') + r.getGString(QStringLiteral("ID"))
                + QLatin1Char('+') + r.getGString(QStringLiteral("Description")) + QLatin1Char('+')
                + r.getGString(QStringLiteral("Code")) + QLatin1Char(';');
    });
    return text;
}
