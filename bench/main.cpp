// export-bench: writes large projects and times the export library through its exports.
//   export-bench gen-civil FOLDER [ELEMENTS FLOORS WORK_ROWS REPORT_ROWS]
//   export-bench gen-rebar FOLDER [ELEMENTS BARS]
//   export-bench walk LIBRARY PROJECT_FILE [ANSWERS_FILE]
#include "BenchWalk.h"
#include "CivilBenchProject.h"
#include "ExportLibrary.h"
#include "RebarBenchProject.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {
// The numbers args[from...] into fields; false when one is not a positive number.
bool numbers(const QStringList& args, int from, std::initializer_list<int*> fields)
{
    int i = from;
    for (int* field : fields) {
        bool ok = false;
        *field = args.value(i++).toInt(&ok);
        if (!ok || *field <= 0)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);

    if (command == QLatin1String("gen-civil") && (args.size() == 2 || args.size() == 6)) {
        CivilBenchProject::Sizes sizes;
        if (args.size() == 6
            && !numbers(args, 2, {&sizes.elements, &sizes.floors, &sizes.workRows, &sizes.reportRows})) {
            err << "export-bench: sizes must be positive numbers\n";
            return 64;
        }
        if (sizes.floors < sizes.regions)
            sizes.regions = sizes.floors;
        CivilBenchProject project(sizes);
        if (!project.write(args[1])) {
            err << "export-bench: " << project.error() << '\n';
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("gen-rebar") && (args.size() == 2 || args.size() == 4)) {
        int elements = 50000, bars = 300000;
        if (args.size() == 4 && !numbers(args, 2, {&elements, &bars})) {
            err << "export-bench: sizes must be positive numbers\n";
            return 64;
        }
        RebarBenchProject project(elements, bars);
        if (!project.write(args[1])) {
            err << "export-bench: " << project.error() << '\n';
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("walk") && (args.size() == 3 || args.size() == 4)) {
        ExportLibrary library;
        QString why;
        if (!library.open(args[1], &why)) {
            err << "export-bench: cannot load the export library: " << why << '\n';
            return 65;
        }
        BenchWalk walk(library, out, args.value(3));
        return walk.run(args[2]);
    }
    err << "usage: export-bench gen-civil FOLDER [ELEMENTS FLOORS WORK_ROWS REPORT_ROWS]\n"
           "       export-bench gen-rebar FOLDER [ELEMENTS BARS]\n"
           "       export-bench walk LIBRARY PROJECT_FILE [ANSWERS_FILE]\n";
    return 64;
}
