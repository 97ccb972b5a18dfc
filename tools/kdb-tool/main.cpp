/*
 * Sets both output streams to UTF-8 and returns the command's result for the arguments after the
 * program name.
 */
#include "KdbTool.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");
    return kdbtool::KdbTool::run(app.arguments().mid(1), out, err);
}
