#ifndef QTX_PROJECT_DATABASE_QUERIES_H
#define QTX_PROJECT_DATABASE_QUERIES_H

#include <QString>

namespace kvp {
class CDatabase;
}

// The project data version: field "ProjectDataVersion" of the last "VersionInfo"
// record; empty when there is no such table or record (or no database).
QString readProjectVersion(kvp::CDatabase* projectDatabase);

// "version&regions&floors": every region as ID+Description; and every floor as
// RegionID+ID+Description+Code; in table order. A missing table leaves its part
// empty but keeps the delimiters. Values are written as stored, unescaped.
QString versionRegionFloorInfo(kvp::CDatabase* projectDatabase);

#endif
