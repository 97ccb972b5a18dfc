#include "KdbTool.h"

#include "ArchiveWriter.h"
#include "DescriptionReader.h"
#include "KdbDumper.h"
#include "KdbWriter.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace kdbtool {

namespace {

const char* const kUsage =
    "usage: kdb-tool build DESCRIPTION.json OUTPUT.zip|OUTPUT.7z\n"
    "       kdb-tool dump FILE.KDB\n";

// Writes one described database to a file and returns its bytes.
bool databaseBytes(const EntrySpec& entry, const QString& scratch, QByteArray& bytes, QString& error)
{
    kvp::KdbWriter writer;
    const QString where = QStringLiteral("entry ") + entry.path;
    if (!writer.create(scratch)) {
        error = where + QStringLiteral(": ") + writer.error();
        return false;
    }
    for (const TableSpec& table : entry.tables) {
        int index = -1;
        if (!writer.addTable(table.name, table.fields, &index)) {
            error = where + QStringLiteral(": ") + writer.error();
            return false;
        }
        for (std::size_t r = 0; r < table.records.size(); ++r) {
            if (!writer.addRecord(index, table.records[r])) {
                error = where + QStringLiteral(", record ") + QString::number(r + 1) + QStringLiteral(": ")
                        + writer.error();
                return false;
            }
        }
    }
    if (!writer.finish()) {
        error = where + QStringLiteral(": ") + writer.error();
        return false;
    }
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly)) {
        error = where + QStringLiteral(": cannot read back ") + scratch;
        return false;
    }
    bytes = file.readAll();
    return true;
}

} // namespace

bool KdbTool::build(const QString& descriptionFile, const QString& output, QString& error)
{
    ArchiveWriter::Format format;
    if (!ArchiveWriter::formatOf(output, format)) {
        error = QStringLiteral("the output must end in .zip or .7z: ") + output;
        return false;
    }
    QFile file(descriptionFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + descriptionFile + QStringLiteral(": ") + file.errorString();
        return false;
    }
    DescriptionReader reader;
    if (!reader.read(file.readAll())) {
        error = descriptionFile + QStringLiteral(": ") + reader.error();
        return false;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = QStringLiteral("cannot create a scratch folder");
        return false;
    }
    std::vector<std::pair<QString, QByteArray>> entries;
    int n = 0;
    for (const EntrySpec& entry : reader.entries()) {
        QByteArray bytes = entry.content;
        if (entry.isDatabase
            && !databaseBytes(entry, scratch.filePath(QString::number(++n) + QStringLiteral(".KDB")), bytes, error))
            return false;
        entries.emplace_back(entry.path, bytes);
    }
    return ArchiveWriter::write(output, entries, error);
}

int KdbTool::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("build") && arguments.size() == 3) {
        QString error;
        if (!build(arguments.at(1), arguments.at(2), error)) {
            err << "kdb-tool: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("dump") && arguments.size() == 2) {
        QJsonObject database;
        QString error;
        if (!KdbDumper::dump(arguments.at(1), database, error)) {
            err << "kdb-tool: " << arguments.at(1) << ": " << error << "\n";
            return 1;
        }
        out << QString::fromUtf8(QJsonDocument(database).toJson(QJsonDocument::Indented));
        return 0;
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    err << kUsage;
    return 2;
}

} // namespace kdbtool
