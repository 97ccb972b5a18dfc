#ifndef REBAR_TESTS_REBAR_FIXTURE_H
#define REBAR_TESTS_REBAR_FIXTURE_H

#include "ProjectBuilder.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// Rebar elements and bars as "BarInfoData.KDB" stores them, for kdb-tool projects.
namespace fixture {

struct RebarElement {
    qint64 id;
    int entTypeId;
    QString entTypeName;
    int regionId;
    QString regionName;
    int floorId;
    QString floorName;
    int listingKey;
    QString listingName;
    int factor1;
    int factor2;
};

struct Bar {
    bool redirected;
    int elementType;
    int owner;
    int secondOwner;
    int barLevel;
    int diameterId;
    double diameter;
    int countFactor;
    double weightFactor;
};

// The 25 values of an element's stream and the 29 of a bar's, in stored order.
QJsonArray rebarElementStream(const RebarElement& e);
QJsonArray barStream(const Bar& b);

// A record of an id and a stream, for streams that are not what an element or bar writes.
struct StreamRecord {
    qint64 id;
    QJsonArray stream;
};

// "ReportEntTable" (int64 id, stream) and "BarTable" (int id, stream).
QJsonObject rebarElementTable(const QList<StreamRecord>& records);
QJsonObject barTable(const QList<StreamRecord>& records);
QJsonObject rebarElementTable(const QList<RebarElement>& elements);
QJsonObject barTable(const QList<Bar>& bars);

// A project with the usual project database and a "BarInfoData.KDB" of these tables.
ProjectBuilder rebarProject(const QList<QJsonObject>& barInfoTables);
ProjectBuilder rebarProject(const QList<RebarElement>& elements, const QList<Bar>& bars);

} // namespace fixture

#endif
