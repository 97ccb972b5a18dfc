#include "ProjectDatabaseQueries.h"

#include "CDatabase.h"
#include "CFileAddressList.h"
#include "CTable.h"
#include "KVPDBRecord.h"

QString readProjectVersion(kvp::CDatabase* projectDatabase)
{
    if (!projectDatabase)
        return QString();
    kvp::CTable* table = projectDatabase->GetTable(QStringLiteral("VersionInfo"));
    if (!table)
        return QString();
    kvp::CFileAddressList records;
    table->GetAllRecords(records);
    const int count = table->RecordCount();
    if (count <= 0)
        return QString();
    return KVPDBRecord(table, records.GetItem(count - 1)).getGString(QStringLiteral("ProjectDataVersion"));
}

QString versionRegionFloorInfo(kvp::CDatabase* projectDatabase)
{
    if (!projectDatabase)
        return QString();
    kvp::CTable* regions = projectDatabase->GetTable(QStringLiteral("Region"));
    kvp::CTable* floors = projectDatabase->GetTable(QStringLiteral("Floor"));

    QString text = readProjectVersion(projectDatabase);
    text += QLatin1Char('&');
    if (regions) {
        kvp::CFileAddressList list;
        regions->GetAllRecords(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            const KVPDBRecord r(regions, list.GetItem(i));
            text += r.getGString(QStringLiteral("ID")) + QLatin1Char('+') + r.getGString(QStringLiteral("Description"))
                    + QLatin1Char(';');
        }
    }
    text += QLatin1Char('&');
    if (floors) {
        kvp::CFileAddressList list;
        floors->GetAllRecords(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            const KVPDBRecord r(floors, list.GetItem(i));
            text += r.getGString(QStringLiteral("RegionID")) + QLatin1Char('+') + r.getGString(QStringLiteral("ID"))
                    + QLatin1Char('+') + r.getGString(QStringLiteral("Description")) + QLatin1Char('+')
                    + r.getGString(QStringLiteral("Code")) + QLatin1Char(';');
        }
    }
    return text;
}
