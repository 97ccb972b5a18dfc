#ifndef QTX_CIVIL_ENTITY_RECORD_H
#define QTX_CIVIL_ENTITY_RECORD_H

#include "ElementPlace.h"

#include <QString>

class OvDbArchiveImpl;
class TextPool;
struct CivilFloor;

// One civil element of "ZEPLReportEnt": its place in the hierarchy and its name.
class CivilEntityRecord {
public:
    int elementId = 0;
    ElementPlace place;
    QString elementName;
    CivilFloor* floor = nullptr; // where the hierarchy holds it, once placed

    // Reads the fourteen values of the element's stream; projects from version 1178
    // on store them in another order than earlier ones. The names of the place are the
    // copies kept in names. Throws std::runtime_error when the stream is shorter or holds
    // other types.
    void readStream(OvDbArchiveImpl& archive, bool since1178, TextPool& names);
};

#endif
