#include "ProjectWalker.h"

#include "ExportLibrary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>

struct ProjectWalker::Service {
    QString title;
    QString prefix; // "CVQ" or "RBQ"
    QtxText0Fn types;
    QtxText1Fn regions;
    QtxText2Fn floors;
    QtxText3Fn elements;
    QList<QPair<QString, QtxText3Fn>> quantities;
};

namespace {
// The members of a listing as (id, name), in the listing's own order. Anything that
// is not a listing (the empty text included) has no members.
QList<QPair<int, QString>> listingMembers(const QString& text)
{
    QList<QPair<int, QString>> members;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return members;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        // Keys that are not whole decimal numbers are skipped: {"1":"Wall","note":"x"} yields just
        // (1, "Wall"). A value that is not a string gives an empty name.
        const int id = it.key().toInt(&ok, 10);
        if (ok)
            members.append(qMakePair(id, it.value().toString()));
    }
    return members;
}

QString argText(const QVariantList& args)
{
    QStringList parts;
    for (const QVariant& a : args)
        parts << (a.type() == QVariant::String ? QStringLiteral("\"%1\"").arg(a.toString()) : a.toString());
    return parts.join(QLatin1Char(','));
}
} // namespace

ProjectWalker::ProjectWalker(ExportLibrary& library, QTextStream& out, Format format)
    : lib_(library), out_(out), format_(format)
{}

// The library has already answered when this runs, as its call stands in the argument list. The
// text is copied at once. Null and empty print differently, as null and "" in JSON or "(null)" and
// "(empty)" otherwise, but both return an empty text and so end that branch of the walk.
QString ProjectWalker::call(const QString& name, const QVariantList& args, const char* result, int depth)
{
    const QString text = result ? QString::fromLocal8Bit(result) : QString();
    if (format_ == Format::JsonLines) {
        QJsonObject line;
        line.insert(QStringLiteral("call"), name);
        line.insert(QStringLiteral("args"), QJsonArray::fromVariantList(args));
        line.insert(QStringLiteral("result"), result ? QJsonValue(text) : QJsonValue());
        out_ << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << '\n';
    } else {
        out_ << QString(depth * 2, QLatin1Char(' ')) << name;
        if (!args.isEmpty())
            out_ << '(' << argText(args) << ')';
        out_ << ": " << (result ? (text.isEmpty() ? QStringLiteral("(empty)") : text) : QStringLiteral("(null)"))
             << '\n';
    }
    return text;
}

void ProjectWalker::heading(const QString& text, int depth)
{
    // JSON output keeps to one object per call, so headings are left out there.
    if (format_ == Format::Readable)
        out_ << QString(depth * 2, QLatin1Char(' ')) << text << '\n';
}

void ProjectWalker::walk(const Service& s)
{
    heading(s.title, 0);
    const QString types = call(QStringLiteral("get%1ALLEntType").arg(s.prefix), {}, s.types(), 1);
    for (const auto& type : listingMembers(types)) {
        heading(QStringLiteral("entity type %1 \"%2\"").arg(type.first).arg(type.second), 1);
        const QString regions =
            call(QStringLiteral("get%1ALLRegion").arg(s.prefix), {type.first}, s.regions(type.first), 2);
        for (const auto& region : listingMembers(regions)) {
            heading(QStringLiteral("region %1 \"%2\"").arg(region.first).arg(region.second), 2);
            const QString floors = call(QStringLiteral("get%1AllFloor").arg(s.prefix), {type.first, region.first},
                                        s.floors(type.first, region.first), 3);
            for (const auto& floor : listingMembers(floors)) {
                heading(QStringLiteral("floor %1 \"%2\"").arg(floor.first).arg(floor.second), 3);
                const QVariantList args{type.first, region.first, floor.first};
                call(QStringLiteral("get%1AllEnt").arg(s.prefix), args,
                     s.elements(type.first, region.first, floor.first), 4);
                for (const auto& q : s.quantities)
                    call(q.first, args, q.second(type.first, region.first, floor.first), 4);
            }
        }
    }
}

int ProjectWalker::run(const QString& projectFile)
{
    const QByteArray file = projectFile.toLocal8Bit();
    const int code = lib_.load(file.constData(), "");
    if (format_ == Format::JsonLines) {
        QJsonObject line;
        line.insert(QStringLiteral("call"), QStringLiteral("load"));
        line.insert(QStringLiteral("args"), QJsonArray{projectFile, QString()});
        line.insert(QStringLiteral("result"), code);
        out_ << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << '\n';
    } else {
        out_ << "load(\"" << projectFile << "\"): " << code << '\n';
    }
    if (code == 0) {
        call(QStringLiteral("getVersionRegionFloorInfo"), {}, lib_.getVersionRegionFloorInfo(), 0);
        walk({QStringLiteral("civil quantities"),
              QStringLiteral("CVQ"),
              lib_.getCVQALLEntType,
              lib_.getCVQALLRegion,
              lib_.getCVQAllFloor,
              lib_.getCVQAllEnt,
              {{QStringLiteral("getCVQBQWorkQty"), lib_.getCVQBQWorkQty},
               {QStringLiteral("getCVQNormWorkQty"), lib_.getCVQNormWorkQty},
               {QStringLiteral("getCVQReportQty"), lib_.getCVQReportQty}}});
        walk({QStringLiteral("rebar"),
              QStringLiteral("RBQ"),
              lib_.getRBQALLEntType,
              lib_.getRBQALLRegion,
              lib_.getRBQAllFloor,
              lib_.getRBQAllEnt,
              {{QStringLiteral("getRBQExportQty"), lib_.getRBQExportQty}}});
    }
    lib_.unload();
    if (format_ == Format::JsonLines)
        out_ << "{\"args\":[],\"call\":\"unload\"}\n";
    else
        out_ << "unload\n";
    out_.flush();
    return code;
}
