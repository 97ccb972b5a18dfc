#ifndef EXAM_TESTS_EXPORT_TEST_H
#define EXAM_TESTS_EXPORT_TEST_H

#include "ExportLibrary.h"
#include "ProjectBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Base of every export test: the library loaded by path once for the whole run,
// as a host loads it, and a private system temporary folder per test, so that a
// test sees exactly the folders that load created.
class ExportTest : public ::testing::Test {
protected:
    static ExportLibrary& lib();

    void SetUp() override;
    void TearDown() override;

    // A path in the test's own scratch folder (not the library's temporary folder).
    QString scratch(const QString& name) const;
    // The folders that load created in the system temporary folder.
    QStringList temporaryFolders() const;
    QString temporaryRoot() const;
    int load(const QString& projectFile);
    // Points the system temporary folder (TMPDIR; TMP and TEMP on Windows) at path.
    static void setSystemTemporaryFolder(const QString& path);
    // A folder "outside" in the scratch folder holding kept.txt and inner/kept.txt, for
    // links that must not be followed; returns its path.
    QString outsideTree() const;
    // Writes the project into the scratch folder under name (its suffix picks zip or
    // 7z) and returns the path.
    QString writeProject(const fixture::ProjectBuilder& project, const QString& name) const;
    // Writes and loads the project, expecting it to open.
    void open(const fixture::ProjectBuilder& project, const QString& name = QStringLiteral("project.zip"));

    static QString text(const char* result)
    {
        return result ? QString::fromLocal8Bit(result) : QStringLiteral("<null>");
    }

private:
    std::unique_ptr<QTemporaryDir> work_;
    struct SavedVariable {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<SavedVariable> savedTmp_;
};

#endif
