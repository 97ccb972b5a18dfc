/*
 * Gives each test a scratch folder and a system temporary folder of its own, while one export
 * library object serves the whole process. SetUp creates the scratch folder, saves the
 * temporary-folder variables and points them at "tmp" inside it; TearDown unloads, restores the
 * variables and then deletes the folder. The path helpers build on work_, so they work only
 * between the two.
 */
#include "ExportTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <string>
#endif

namespace {
#ifdef _WIN32
const char* const kTemporaryVariables[] = {"TMP", "TEMP"};
#else
const char* const kTemporaryVariables[] = {"TMPDIR"};
#endif
} // namespace

ExportLibrary& ExportTest::lib()
{
    // The lambda runs once, on the first call, and the object is never deleted. A failed load
    // aborts the whole run instead of failing a single test.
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
    // Created before the variables change, so it lies in the real system temporary folder.
    work_.reset(new QTemporaryDir());
    ASSERT_TRUE(work_->isValid());
    ASSERT_TRUE(QDir(work_->path()).mkdir(QStringLiteral("tmp")));
    savedTmp_.clear();
    // The set flag is kept because qgetenv returns an empty array both for an unset variable and
    // for an empty one.
    for (const char* name : kTemporaryVariables)
        savedTmp_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    setSystemTemporaryFolder(temporaryRoot());
}

void ExportTest::TearDown()
{
    // Runs while the test's temporary folder still exists and the variables still point at it.
    lib().unload();
    for (const SavedVariable& v : savedTmp_) {
        if (v.set)
            qputenv(v.name, v.value);
        else
            qunsetenv(v.name);
    }
    // A test may leave unreadable or read-only leftovers; make sure they go.
    if (work_) {
#ifdef _WIN32
        QDirIterator it(work_->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner);
#else
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), work_->path()});
#endif
    }
    // Deletes the folder with its content, which is why the permissions are opened up first.
    work_.reset();
}

void ExportTest::setSystemTemporaryFolder(const QString& path)
{
    for (const char* name : kTemporaryVariables) {
#ifdef _WIN32
        // Wide, so that a path outside the ANSI code page survives.
        const std::wstring wideName = QString::fromLatin1(name).toStdWString();
        const std::wstring value = QDir::toNativeSeparators(path).toStdWString();
        // Sets the C runtime's environment as well as the one that Windows calls read.
        _wputenv_s(wideName.c_str(), value.c_str());
        SetEnvironmentVariableW(wideName.c_str(), value.c_str());
#else
        qputenv(name, QFile::encodeName(path));
#endif
    }
}

QString ExportTest::scratch(const QString& name) const
{
    return QDir(work_->path()).filePath(name);
}

QString ExportTest::outsideTree() const
{
    const QString outside = scratch(QStringLiteral("outside"));
    // Creates "outside" too, as the parent of "inner".
    EXPECT_TRUE(QDir().mkpath(outside + QStringLiteral("/inner")));
    for (const char* name : {"kept.txt", "inner/kept.txt"}) {
        QFile f(outside + QLatin1Char('/') + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    return outside;
}

QString ExportTest::temporaryRoot() const
{
    return QDir(work_->path()).filePath(QStringLiteral("tmp"));
}

QStringList ExportTest::temporaryFolders() const
{
    // Lists files as well as folders, hidden ones included, so any leftover shows up.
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
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_EQ(load(path), 0) << qPrintable(path);
}
