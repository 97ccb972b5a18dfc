#include "ExportTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>

ExportLibrary& ExportTest::lib()
{
    static ExportLibrary* library = [] {
        auto* l = new ExportLibrary();
        QString why;
        if (!l->open(QStringLiteral(QTX_LIBRARY_PATH), &why)) {
            fprintf(stderr, "cannot load the export library: %s\n", qPrintable(why));
            std::abort();
        }
        return l;
    }();
    return *library;
}

void ExportTest::SetUp()
{
    work_.reset(new QTemporaryDir());
    ASSERT_TRUE(work_->isValid());
    ASSERT_TRUE(QDir(work_->path()).mkdir(QStringLiteral("tmp")));
    hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
    savedTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaryRoot()));
}

void ExportTest::TearDown()
{
    lib().unload();
    if (hadTmp_)
        qputenv("TMPDIR", savedTmp_);
    else
        qunsetenv("TMPDIR");
    // A test may leave unreadable or read-only leftovers; make sure they go.
    if (work_)
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), work_->path()});
    work_.reset();
}

QString ExportTest::scratch(const QString& name) const
{
    return QDir(work_->path()).filePath(name);
}

QString ExportTest::temporaryRoot() const
{
    return QDir(work_->path()).filePath(QStringLiteral("tmp"));
}

QStringList ExportTest::temporaryFolders() const
{
    return QDir(temporaryRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

int ExportTest::load(const QString& projectFile)
{
    return lib().load(projectFile.toLocal8Bit().constData(), "");
}

QString ExportTest::writeProject(const fixture::ProjectBuilder& project, const QString& name) const
{
    const QString path = scratch(name);
    project.write(path);
    return path;
}

void ExportTest::open(const fixture::ProjectBuilder& project, const QString& name)
{
    const QString path = writeProject(project, name);
    ASSERT_EQ(load(path), 0) << qPrintable(path);
}
