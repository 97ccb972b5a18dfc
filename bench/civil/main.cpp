// civil-bench: "gen FOLDER [ELEMENTS FLOORS WORK_ROWS REPORT_ROWS]" writes the databases of a
// large civil project; "walk LIBRARY PROJECT_FILE" times load and every civil getter.
#include "CivilBenchProject.h"
#include "CivilBenchWalk.h"
#include "ExportLibrary.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

// Returns 64 for wrong arguments, 65 when the library does not open, and 1 when the project cannot
// be written. A walk returns the load code itself, so its status can coincide with one of these.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const QString usage = QStringLiteral(
        "usage: civil-bench gen FOLDER [ELEMENTS FLOORS WORK_ROWS REPORT_ROWS]\n"
        "       civil-bench walk LIBRARY PROJECT_FILE\n");

    if (!args.isEmpty() && args[0] == QLatin1String("gen") && (args.size() == 2 || args.size() == 6)) {
        CivilBenchProject::Sizes sizes;
        // The four sizes are given together or not at all.
        if (args.size() == 6) {
            // The order must match the usage text, since position alone ties an argument to its
            // size.
            int* fields[] = {&sizes.elements, &sizes.floors, &sizes.workRows, &sizes.reportRows};
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                *fields[i] = args[2 + i].toInt(&ok);
                if (!ok) {
                    err << "civil-bench: sizes must be numbers\n";
                    return 64;
                }
            }
            // write refuses more regions than floors, so FLOORS = 3 lowers the default 4 regions
            // to 3. Zero and negative sizes pass the number check and are refused by write.
            if (sizes.floors < sizes.regions)
                sizes.regions = sizes.floors;
        }
        CivilBenchProject project(sizes);
        if (!project.write(args[1])) {
            err << "civil-bench: " << project.error() << '\n';
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("walk")) {
        ExportLibrary library;
        QString why;
        if (!library.open(args[1], &why)) {
            err << "civil-bench: cannot load the export library: " << why << '\n';
            return 65;
        }
        CivilBenchWalk walk(library, out);
        return walk.run(args[2]);
    }
    err << usage;
    return 64;
}
