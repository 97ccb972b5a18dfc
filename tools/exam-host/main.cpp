// exam-host: loads the export library by name, as the exam host does, and prints
// what every export answers for one project file.
#include "ExportLibrary.h"
#include "ProjectWalker.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef _WIN32
    // The same bytes as on Linux: no "\r" added before every line break.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    ProjectWalker::Format format = ProjectWalker::Format::Readable;
    QString libraryName = ExportLibrary::besideProgram(QCoreApplication::applicationDirPath());
    QString project;
    bool raw = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            format = ProjectWalker::Format::JsonLines;
        } else if (args[i] == QLatin1String("--raw")) {
            raw = true;
        } else if (args[i] == QLatin1String("--library") && i + 1 < args.size()) {
            libraryName = args[++i];
        } else if (project.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            project = args[i];
        } else {
            project.clear();
            break;
        }
    }
    // The library answers in the process's local 8-bit code page (the ANSI code page
    // on Windows). What the host prints is UTF-8 on every platform, so that both builds
    // print the same bytes; --raw prints in the local code page, as the library answered.
    if (!raw) {
        out.setCodec("UTF-8");
        err.setCodec("UTF-8");
    }
    if (project.isEmpty()) {
        err << "usage: exam-host [--json] [--raw] [--library NAME_OR_PATH] PROJECT_FILE\n";
        return 64;
    }

    ExportLibrary library;
    QString why;
    if (!library.open(libraryName, &why)) {
        err << "exam-host: cannot load the export library: " << why << '\n';
        return 65;
    }
    ProjectWalker walker(library, out, format);
    return walker.run(project);
}
