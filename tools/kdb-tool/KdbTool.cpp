/*
 * Turns the command line into one of two jobs and their result into an exit code. A build reads
 * the description, writes each described database to a numbered file in a temporary folder, and
 * then passes all entries, in the order of the description, to ArchiveWriter. Records are pulled
 * through a callback, so the reader drives the writer row by row. Errors travel up as texts, each
 * level adding the place it knows, and run prints them to err.
 */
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

const char* const kUsage = "usage: kdb-tool build DESCRIPTION.json OUTPUT.zip|OUTPUT.7z\n"
                           "       kdb-tool dump FILE.KDB\n";

// Writes one described database to a file, its records read from the description one by one.
bool writeDatabase(DescriptionReader& reader, const EntrySpec& entry, const QString& file, QString& error)
{
    // The calls must keep this order: create, then each table followed by its records, then
    // finish. The index that addTable hands back ties the records to their table.
    kvp::KdbWriter writer;
    const QString where = QStringLiteral("entry ") + entry.path;
    if (!writer.create(file)) {
        error = where + QStringLiteral(": ") + writer.error();
        return false;
    }
    for (const TableSpec& table : entry.tables) {
        int index = -1;
        if (!writer.addTable(table.name, table.fields, &index)) {
            error = where + QStringLiteral(": ") + writer.error();
            return false;
        }
        int r = 0;
        const bool read = reader.readRecords(table, entry.place + QStringLiteral(", table ") + table.name,
                                             [&](const std::vector<QVariant>& values) {
                                                 // Counted before the write, so a failure on the
                                                 // first record is reported as record 1.
                                                 ++r;
                                                 if (writer.addRecord(index, values))
                                                     return true;
                                                 error = where + QStringLiteral(", record ") + QString::number(r)
                                                         + QStringLiteral(": ") + writer.error();
                                                 return false;
                                             });
        if (!read) {
            // A false result has two sources. If the callback refused a record, error is already
            // filled; otherwise the reader itself failed and its text is taken. This works only if
            // error is empty on entry, which build ensures with a fresh string for each database.
            if (error.isEmpty())
                error = reader.error();
            return false;
        }
    }
    if (!writer.finish()) {
        error = where + QStringLiteral(": ") + writer.error();
        return false;
    }
    return true;
}

} // namespace

bool KdbTool::build(const QString& descriptionFile, const QString& output, QString& error)
{
    ArchiveWriter::Format format;
    // Checked first, so that a wrong file ending is reported before the description is read or a
    // database written.
    if (!ArchiveWriter::formatOf(output, format)) {
        error = QStringLiteral("the output must end in .zip or .7z: ") + output;
        return false;
    }
    QFile file(descriptionFile);
    // Opened only to report an unreadable file with the system's reason; the reader gets the path,
    // not this handle.
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + descriptionFile + QStringLiteral(": ") + file.errorString();
        return false;
    }
    file.close();
    DescriptionReader reader;
    if (!reader.read(descriptionFile)) {
        error = descriptionFile + QStringLiteral(": ") + reader.error();
        return false;
    }
    // The folder and its files are deleted when this object goes out of scope, so it has to live
    // until ArchiveWriter::write has read them.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = QStringLiteral("cannot create a scratch folder");
        return false;
    }
    // Databases are written to scratch files and go into the archive from there: nothing
    // of a database is held in memory beyond the record being written.
    std::vector<ArchiveWriter::Entry> entries;
    int n = 0;
    for (const EntrySpec& entry : reader.entries()) {
        ArchiveWriter::Entry out{entry.path, QString(), entry.content};
        if (entry.isDatabase) {
            // Scratch names are plain counters, 1.KDB, 2.KDB and so on, so entry paths with
            // folders or equal file names cannot collide here.
            out.sourceFile = scratch.filePath(QString::number(++n) + QStringLiteral(".KDB"));
            QString why;
            if (!writeDatabase(reader, entry, out.sourceFile, why)) {
                // A text equal to the reader's own error lacks the description's file name and
                // gets it as a prefix; writer errors already begin with the entry.
                error = reader.error() == why ? descriptionFile + QStringLiteral(": ") + why : why;
                return false;
            }
        }
        entries.push_back(out);
    }
    return ArchiveWriter::write(output, entries, error);
}

int KdbTool::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // value(0) gives an empty string for an empty list, where at(0) would be out of range; the
    // call then ends in the usage text.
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
        QString error;
        if (!KdbDumper::print(arguments.at(1), out, error)) {
            err << "kdb-tool: " << arguments.at(1) << ": " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        return 0;
    }
    // A known command with the wrong number of arguments also lands here, as the counts include
    // the command itself.
    err << kUsage;
    return 2;
}

} // namespace kdbtool
