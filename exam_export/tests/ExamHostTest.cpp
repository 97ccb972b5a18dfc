// The host program: loads the library by name, walks every type, region and floor
// of both services and asks every getter, then unloads.
#include "ArchiveWriter.h"
#include "ExportTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <functional>

using namespace fixture;

namespace {

// Starts the host as a separate process on fixture projects and checks its exit code, its output
// and what it leaves on disk. Each test first builds a project in the scratch folder. Most then go
// through runHost, which passes the library's path and gathers both output streams into a HostRun;
// tests that need another library path, or none, drive QProcess themselves. For JSON output, calls
// folds each line into one short string, so a whole walk compares as a list. Tests that walk a
// project end by checking that no temporary folder is left.
struct HostRun {
    // Stays -1 when the host did not start or finish, a value no test expects, so such a run
    // cannot pass for a real exit code.
    int exitCode = -1;
    QByteArray rawOut;
    QString out;
    QString err;
};

class ExamHostTest : public ExportTest {
protected:
    // The host prints UTF-8 on every platform (--raw: the local code page).
    HostRun runHost(const QStringList& args)
    {
        // Local to the call: if the wait below times out, the destructor kills the host, so a
        // hanging run does not outlive its test.
        QProcess host;
        host.start(QStringLiteral(EXAM_HOST_PATH),
                   QStringList{QStringLiteral("--library"), QStringLiteral(QTX_LIBRARY_PATH)} + args);
        HostRun run;
        // Also false when the program could not be started. The run then goes back with -1 and
        // empty output.
        if (!host.waitForFinished(120000))
            return run;
        // After a crash exitCode() means nothing, so -2 stands in for it and a crash cannot look
        // like an ordinary result.
        run.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -2;
        // Reading empties the process's buffer, so the bytes are kept and the text is decoded from
        // them. Under --raw they need not be UTF-8, and only rawOut is then exact.
        run.rawOut = host.readAllStandardOutput();
        run.out = QString::fromUtf8(run.rawOut);
        run.err = QString::fromUtf8(host.readAllStandardError());
        return run;
    }

    // Turns a line such as {"call":"getCVQAllFloor","args":[1,1],"result":"{\"3\":\"1F\"}"} into
    // getCVQAllFloor(1,1)={"3":"1F"}. Numeric results, like load's code, are printed as integers;
    // a missing result leaves nothing after the equals sign, as in "unload()=".
    static QStringList calls(const QString& jsonLines)
    {
        QStringList found;
        for (const QString& line : jsonLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A line that is not a JSON object parses to an empty one and becomes "()=", so stray
            // output breaks the comparison instead of vanishing.
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            QStringList args;
            for (const QJsonValue& a : o.value(QStringLiteral("args")).toArray())
                args << (a.isString() ? a.toString() : QString::number(a.toInt()));
            found << o.value(QStringLiteral("call")).toString() + QLatin1Char('(') + args.join(QLatin1Char(','))
                         + QStringLiteral(")=")
                         + (o.value(QStringLiteral("result")).isDouble()
                                ? QString::number(o.value(QStringLiteral("result")).toInt())
                                : o.value(QStringLiteral("result")).toString());
        }
        return found;
    }
};

} // namespace

TEST_F(ExamHostTest, JsonLinesListEveryCallInWalkOrder)
{
    // Two elements that share region 1 and floor 3 but differ in type, so the walk has to go down
    // the same region and floor once for each type.
    const QString project = writeProject(civilProject(QStringLiteral("1195"), ElementOrder::Since1178,
                                                      {{10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3,
                                                        QStringLiteral("1F"), QStringLiteral("Q-1")},
                                                       {20, 2, QStringLiteral("Slab"), 1, QStringLiteral("North"), 3,
                                                        QStringLiteral("1F"), QStringLiteral("B-1")}}),
                                         QStringLiteral("p.7z"));
    const HostRun run = runHost({QStringLiteral("--json"), project});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The walk is depth first: type 1 is finished, with its region, its floor and the four calls
    // on that floor, before type 2 begins. The comma in "load(%1,)" comes from a second argument
    // that is an empty string. getRBQALLEntType answers {}, so no region or floor calls follow it.
    const QStringList expected = {
        QStringLiteral("load(%1,)=0").arg(project),
        QStringLiteral("getVersionRegionFloorInfo()=1195&1+North;&1+3+1F+1;"),
        QStringLiteral("getCVQALLEntType()={\"1\":\"Wall\",\"2\":\"Slab\"}"),
        QStringLiteral("getCVQALLRegion(1)={\"1\":\"North\"}"),
        QStringLiteral("getCVQAllFloor(1,1)={\"3\":\"1F\"}"),
        QStringLiteral("getCVQAllEnt(1,1,3)={\"10\":\"Q-1\"}"),
        QStringLiteral("getCVQBQWorkQty(1,1,3)={\"value\":[]}"),
        QStringLiteral("getCVQNormWorkQty(1,1,3)={\"value\":[]}"),
        QStringLiteral("getCVQReportQty(1,1,3)={\"value\":[]}"),
        QStringLiteral("getCVQALLRegion(2)={\"1\":\"North\"}"),
        QStringLiteral("getCVQAllFloor(2,1)={\"3\":\"1F\"}"),
        QStringLiteral("getCVQAllEnt(2,1,3)={\"20\":\"B-1\"}"),
        QStringLiteral("getCVQBQWorkQty(2,1,3)={\"value\":[]}"),
        QStringLiteral("getCVQNormWorkQty(2,1,3)={\"value\":[]}"),
        QStringLiteral("getCVQReportQty(2,1,3)={\"value\":[]}"),
        QStringLiteral("getRBQALLEntType()={}"),
        QStringLiteral("unload()="),
    };
    // Comparing whole lists catches a missing, extra or misplaced call as well as a wrong answer.
    EXPECT_EQ(calls(run.out), expected) << qPrintable(run.out);
    EXPECT_EQ(temporaryFolders(), QStringList());
}

// Whatever the project, the host ends normally and reports what load answered.
TEST_F(ExamHostTest, HostSurvivesBadProjects)
{
    // The make functions run only inside the loop, so each project is written under its own trace
    // name. exitCode is the code load gives for that project, which the host passes on as its own.
    const struct {
        const char* name;
        std::function<QString()> make;
        int exitCode;
        const char* readableStart;
    } cases[] = {
        {"a missing file", [this] { return scratch(QStringLiteral("missing.zip")); }, 2, "load(\""},
        {"a damaged civil database",
         [this] {
             // The project database is sound, so load still answers 0; the getters then have to
             // cope with the unreadable Quantity.KDB.
             return writeProject(
                 ProjectBuilder()
                     .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                     .addText(QStringLiteral("Quantity.KDB"), QStringLiteral("garbage")),
                 QStringLiteral("damaged.zip"));
         },
         0, "load(\""},
        {"a project database that is not one",
         [this] {
             return writeProject(ProjectBuilder().addText(QStringLiteral("ProjectData.KDB"), QStringLiteral("garbage")),
                                 QStringLiteral("nodb.zip"));
         },
         6, "load(\""},
        {"a truncated project database",
         [this] {
             // A sound archive is built first to obtain real database bytes; half of them are then
             // packed into a new archive. The archive itself stays readable, so the answer is 6
             // for the database and not 2 for the file.
             const QString built = writeProject(ProjectBuilder().addDatabase(QStringLiteral("ProjectData.KDB"),
                                                                             projectDatabase(QStringLiteral("1195"))),
                                                QStringLiteral("built.zip"));
             const QByteArray db = readArchiveFiles(built).value(QStringLiteral("ProjectData.KDB"));
             const QString path = scratch(QStringLiteral("truncated.7z"));
             ArchiveWriter w(path, ArchiveWriter::Format::SevenZip);
             w.addFile(QStringLiteral("ProjectData.KDB"), db.left(db.size() / 2));
             w.close();
             return path;
         },
         6, "load(\""},
        {"civil element streams one value short and with a text for an int",
         [this] {
             const CivilElement e{10,
                                  1,
                                  QStringLiteral("Wall"),
                                  1,
                                  QStringLiteral("North"),
                                  3,
                                  QStringLiteral("1F"),
                                  QStringLiteral("Q-1")};
             // Row 10 gets a stream without its last value, row 11 one whose first value is an
             // object instead of a number. The table is assembled by hand so that both altered
             // streams go in as they are.
             QJsonArray shortStream = civilElementStream(e, ElementOrder::Since1178);
             shortStream.removeLast();
             QJsonArray wrongType = civilElementStream(e, ElementOrder::Since1178);
             wrongType[0] = QJsonObject{{QStringLiteral("text"), QStringLiteral("3")}};
             return writeProject(
                 ProjectBuilder()
                     .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                     .addDatabase(QStringLiteral("Quantity.KDB"),
                                  database({table(QStringLiteral("ZEPLReportEnt"),
                                                  {field(QStringLiteral("ID"), QStringLiteral("int")),
                                                   field(QStringLiteral("Data"), QStringLiteral("stream"))},
                                                  rows({QJsonArray{10, shortStream}, QJsonArray{11, wrongType}}))})),
                 QStringLiteral("streams.7z"));
         },
         0, "load(\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = c.make();
        // Without --json the host prints its readable form, which is what the start and end checks
        // below look for.
        const HostRun run = runHost({project});
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        EXPECT_TRUE(run.out.startsWith(QString::fromLatin1(c.readableStart))) << qPrintable(run.out);
        // Holds for the failed loads too: the host still reaches unload after load has answered 2
        // or 6.
        EXPECT_TRUE(run.out.endsWith(QStringLiteral("unload\n"))) << qPrintable(run.out);
        EXPECT_EQ(temporaryFolders(), QStringList());
    }
}

// Without --library the host finds the library by its name beside the program, as
// the installed host does; without one there it says so.
TEST_F(ExamHostTest, LibraryByNameBesideTheProgram)
{
    const QString project = writeProject(civilProject(QStringLiteral("1195"), ElementOrder::Since1178,
                                                      {{10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3,
                                                        QStringLiteral("1F"), QStringLiteral("Q-1")}}),
                                         QStringLiteral("p.zip"));
    const struct {
        const char* name;
        bool withLibrary;
        int exitCode;
    } cases[] = {{"the library beside the program", true, 0}, {"no library beside the program", false, 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives "bin-1" and "bin-0". With a folder for each case, the library copied for the first
        // cannot be found by the second.
        const QString bin = scratch(QStringLiteral("bin-") + QString::number(c.withLibrary));
        ASSERT_TRUE(QDir().mkpath(bin));
        const QString program = bin + QLatin1Char('/') + QFileInfo(QStringLiteral(EXAM_HOST_PATH)).fileName();
        // QFile::copy carries the permissions over, so the copy can be executed, and it fails if
        // the target already exists.
        ASSERT_TRUE(QFile::copy(QStringLiteral(EXAM_HOST_PATH), program));
#ifdef _WIN32
        // What the program and the library need besides the library itself lies beside them.
        const QDir built = QFileInfo(QStringLiteral(EXAM_HOST_PATH)).dir();
        // The library itself is left out here, or the case without it would find it after all.
        for (const QString& dll : built.entryList({QStringLiteral("*.dll")}, QDir::Files))
            if (dll != QFileInfo(QStringLiteral(QTX_LIBRARY_PATH)).fileName()) {
                ASSERT_TRUE(QFile::copy(built.filePath(dll), bin + QLatin1Char('/') + dll));
            }
#endif
        if (c.withLibrary) {
            const QString library = QStringLiteral(QTX_LIBRARY_PATH);
            ASSERT_TRUE(QFile::copy(library, bin + QLatin1Char('/') + QFileInfo(library).fileName()));
        }
        QProcess host;
        host.start(program, {project});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        if (c.withLibrary) {
            // In the readable form a call without arguments is printed as "name: result", one with
            // arguments as "name(1,1,3): result".
            EXPECT_TRUE(out.contains(QStringLiteral("getVersionRegionFloorInfo: 1195&1+North;&1+3+1F+1;\n")))
                << qPrintable(out);
            EXPECT_TRUE(out.contains(QStringLiteral("getCVQAllEnt(1,1,3): {\"10\":\"Q-1\"}\n"))) << qPrintable(out);
            EXPECT_TRUE(out.endsWith(QStringLiteral("unload\n"))) << qPrintable(out);
        } else {
            EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(QStringLiteral("cannot load")));
        }
        EXPECT_EQ(temporaryFolders(), QStringList());
    }
}

TEST_F(ExamHostTest, UsageAndMissingLibrary)
{
    // runHost still passes --library, so what is missing here is the project, and that alone gives
    // 64.
    EXPECT_EQ(runHost({}).exitCode, 64);
    QProcess host;
    // Runs without runHost, which would put the real library first. p.zip is never written either,
    // so 65 shows that the host stops at the library; a project that is not there would give 2.
    host.start(QStringLiteral(EXAM_HOST_PATH), {QStringLiteral("--library"), scratch(QStringLiteral("NoSuchLibrary")),
                                                scratch(QStringLiteral("p.zip"))});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 65);
    EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(QStringLiteral("cannot load")));
}

// The library answers in the local 8-bit code page; the host prints what it got as
// UTF-8, so that its output is the same bytes on every platform for every text the
// code page holds (on Windows under 1252 a Chinese name arrives as "?"). --raw prints
// the library's own bytes.
TEST_F(ExamHostTest, PrintsUtf8WhateverTheCodePage)
{
    // "ü" and "é" are in code pages 1252 and 936 alike; the Chinese one only in 936.
    const QString western = QString::fromUtf8("M\xc3\xbcr \xc3\xa9");
    const QString chinese = QString::fromUtf8("\xe5\xa2\x99");
    const QString name = western + QLatin1Char(' ') + chinese;
    // The mixed name goes in as the type, the western one as the region and the Chinese one as the
    // element, so the type and region listings can be checked apart.
    const QString project = writeProject(civilProject(QStringLiteral("1195"), ElementOrder::Since1178,
                                                      {{10, 1, name, 1, western, 3, QStringLiteral("1F"), chinese}}),
                                         QStringLiteral("p.zip"));
    // What the code page carries of the name, as the library hands it over (each
    // listing is a JSON text inside the line's JSON string, so its quotes are escaped).
    const QString carried = QString::fromLocal8Bit(name.toLocal8Bit());
    // Stops the test where the code page cannot hold the western letters, since the region check
    // below relies on them arriving whole.
    ASSERT_TRUE(carried.startsWith(western + QLatin1Char(' ')));

    const HostRun run = runHost({QStringLiteral("--json"), project});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // Searches the raw bytes, because decoding would replace invalid sequences and could hide a
    // wrong encoding.
    EXPECT_TRUE(run.rawOut.contains("{\\\"1\\\":\\\"" + carried.toUtf8() + "\\\"}")) << run.rawOut.constData();
    EXPECT_TRUE(run.rawOut.contains("{\\\"1\\\":\\\"" + western.toUtf8() + "\\\"}")) << "the region, in UTF-8";

    const HostRun raw = runHost({QStringLiteral("--json"), QStringLiteral("--raw"), project});
    ASSERT_EQ(raw.exitCode, 0) << qPrintable(raw.err);
    // The same listing in the code page's own bytes: under 1252 "ü" is the single byte fc, where
    // the run above must print c3 bc. Where the local encoding is UTF-8, both runs give the same
    // bytes.
    EXPECT_TRUE(raw.rawOut.contains("{\\\"1\\\":\\\"" + name.toLocal8Bit() + "\\\"}")) << raw.rawOut.constData();
    EXPECT_EQ(temporaryFolders(), QStringList());
}
