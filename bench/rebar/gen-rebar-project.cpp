// Writes the large rebar project's databases into a folder: gen-rebar-project FOLDER ELEMENTS BARS
#include "RebarBenchProject.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program name is kept at index 0, so three arguments make a size of 4.
    const QStringList args = app.arguments();
    bool okElements = false, okBars = false;
    const int elements = args.size() == 4 ? args[2].toInt(&okElements) : 0;
    const int bars = args.size() == 4 ? args[3].toInt(&okBars) : 0;
    // Zero bars are accepted and leave the bar table empty, but zero elements are not, because the
    // generator divides by that count.
    if (!okElements || !okBars || elements <= 0 || bars < 0) {
        std::fprintf(stderr, "usage: gen-rebar-project FOLDER ELEMENTS BARS\n");
        return 2;
    }
    RebarBenchProject project(elements, bars);
    if (!project.write(args[1])) {
        std::fprintf(stderr, "gen-rebar-project: %s\n", qPrintable(project.error()));
        return 1;
    }
    return 0;
}
