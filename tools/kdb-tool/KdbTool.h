#pragma once

#include <QStringList>
#include <QTextStream>

namespace kdbtool {

// The kdb-tool commands:
//   build DESCRIPTION.json OUTPUT   writes a project archive (.zip or .7z) from a description
//   dump FILE.KDB                   prints one database as the description's "database" object
// Returns the exit code: 0 done, 1 failed (the reason on err), 2 wrong usage.
class KdbTool {
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
    // The build command alone: false with error, and no output file, on any failure.
    static bool build(const QString& descriptionFile, const QString& output, QString& error);
};

} // namespace kdbtool
