#ifndef EXAM_TESTS_PROJECT_BUILDER_H
#define EXAM_TESTS_PROJECT_BUILDER_H

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Small project descriptions for kdb-tool, built in code so that every test case
// states only what it is about.
namespace fixture {

QJsonObject field(const QString& name, const QString& type);
QJsonObject table(const QString& name, const QJsonArray& fields, const QJsonArray& records);
// The records of a table. (A braced list holding one QJsonArray would copy that array
// instead of wrapping it, so records are always gathered here.)
QJsonArray rows(std::initializer_list<QJsonArray> records);

struct Region {
    int id;
    QString description;
};
struct Floor {
    int regionId;
    int id;
    QString description;
    QString code;
};

// "ProjectData.KDB": "VersionInfo" with one record per version text given (none for
// an empty list), "Region" and "Floor".
QJsonObject projectDatabase(const QStringList& versions, const QList<Region>& regions, const QList<Floor>& floors);
QJsonObject projectDatabase(const QString& version);

// One civil element as "ZEPLReportEnt" stores it.
struct CivilElement {
    int elementId;
    int entTypeId;
    QString entTypeName;
    int regionId;
    QString regionName;
    int floorId;
    QString floorName;
    QString elementName;
};

enum class ElementOrder { Earlier, Since1178 };

// The fourteen stream values of one element in the given order.
QJsonArray civilElementStream(const CivilElement& e, ElementOrder order);
QJsonObject civilElementTable(const QList<CivilElement>& elements, ElementOrder order);
QJsonObject database(const QList<QJsonObject>& tables);

// The entries of one project archive.
class ProjectBuilder {
public:
    ProjectBuilder& addDatabase(const QString& path, const QJsonObject& database);
    ProjectBuilder& addText(const QString& path, const QString& text);
    QJsonObject description() const;
    // A project from a kdb-tool description ({"entries": [...]}).
    static ProjectBuilder fromDescription(const QJsonObject& description);

    // Writes the archive (zip or 7z by the suffix) with kdb-tool's build command, as
    // the project's fixtures are made; a description kdb-tool refuses fails the test.
    void write(const QString& archivePath) const;

private:
    QJsonArray entries_;
};

// The usual small project: version, one region, one floor and the given civil elements.
ProjectBuilder civilProject(const QString& version, ElementOrder order, const QList<CivilElement>& elements);

} // namespace fixture

#endif
