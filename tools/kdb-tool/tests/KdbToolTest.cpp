#include "C7zManager.h"
#include "ITVNZipFile.h"
#include "KdbDumper.h"
#include "KdbTool.h"
#include "KdbWriter.h"
#include "kvfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// A GoogleTest case name made from a case's title.
std::string caseName(const std::string& title)
{
    // GoogleTest accepts just letters, digits and underscores in these names, so "not JSON"
    // becomes "not_JSON". Titles that differ only in punctuation would collide. The cast matters
    // because isalnum is undefined for negative char values.
    std::string name;
    for (char c : title)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Covers the values that are easy to lose on the way: null next to real values, a negative number,
// Chinese text and a character written as a surrogate pair, a table without records, integers
// beyond 32 bits, nested and empty streams. The last two records keep an empty stream and an
// absent one apart. The text entry between the databases checks that both kinds can be mixed.
const char* const kDescription = R"({"entries": [
  {"path": "ProjectData.KDB", "database": {"tables": [
    {"name": "VersionInfo", "fields": [{"name": "ProjectDataVersion", "type": "text"}], "records": [["1195"]]},
    {"name": "Region", "fields": [{"name": "ID", "type": "int"}, {"name": "Description", "type": "text"}],
     "records": [[1, "North"], [2, null], [-7, "层 \ud83d\ude00"]]},
    {"name": "Empty", "fields": [{"name": "A", "type": "real"}], "records": []}
  ]}},
  {"path": "docs/说明.txt", "text": "hello\nworld"},
  {"path": "sub/Quantity.KDB", "database": {"tables": [
    {"name": "ZEPLReportEnt", "fields": [{"name": "ID", "type": "int64"}, {"name": "Data", "type": "stream"},
                                         {"name": "Qty", "type": "real"}],
     "records": [
       [5000000000, [{"int": 3}, {"bool": true}, {"text": "Wall"}, {"real": 0.888}, {"int64": -9000000000},
                     {"stream": [{"text": "inner"}, {"stream": []}]}, {"bool": false}], 1.5],
       [1, [], 4],
       [2, null, null]
     ]}
  ]}}
]})";

QJsonObject databaseOf(const QJsonDocument& description, int entry)
{
    return description.object()
        .value(QStringLiteral("entries"))
        .toArray()
        .at(entry)
        .toObject()
        .value(QStringLiteral("database"))
        .toObject();
}

// Each test gets its own folder, which is removed with the fixture, so files of one test cannot
// affect another.
class KdbToolTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    // Each call overwrites the same file, so a test can use one description after another. EXPECT
    // is used because ASSERT cannot be used in a function that returns a value. The file is closed
    // on return, which makes the content available to the build.
    QString writeDescription(const QByteArray& json)
    {
        const QString path = file(QStringLiteral("description.json"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
        return path;
    }
};

// The parameter is the suffix of the output file, which selects the archive format.
class RoundTripTest : public KdbToolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoundTripTest, BuildThenDumpGivesTheDescribedDatabases)
{
    const QString output = file(QStringLiteral("project.") + QString::fromLatin1(GetParam()));
    QString error;
    ASSERT_TRUE(kdbtool::KdbTool::build(writeDescription(kDescription), output, error)) << error.toStdString();
    EXPECT_EQ(isZipFile(output), QString::fromLatin1(GetParam()).toLower() == QLatin1String("zip"));

    const QString dest = file(QStringLiteral("out/"));
    std::vector<wchar_t*> written;
    ASSERT_TRUE(C7zManager::ExtractFiles7z(output, dest, nullptr, written)) << C7zManager::LastError().toStdString();
    QStringList names;
    for (wchar_t* w : written) {
        names << QString::fromWCharArray(w).mid(dest.size());
        delete[] w;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("ProjectData.KDB"), QString::fromUtf8("docs/说明.txt"),
                                  QStringLiteral("sub/Quantity.KDB")}));

    const QJsonDocument description = QJsonDocument::fromJson(kDescription);
    const std::vector<std::pair<QString, int>> databases{{QStringLiteral("ProjectData.KDB"), 0},
                                                         {QStringLiteral("sub/Quantity.KDB"), 2}};
    for (const auto& [name, entry] : databases) {
        QJsonObject dumped;
        ASSERT_TRUE(kdbtool::KdbDumper::dump(dest + name, dumped, error)) << error.toStdString();
        EXPECT_EQ(dumped, databaseOf(description, entry)) << name.toStdString() << "\n"
                                                          << QJsonDocument(dumped).toJson().toStdString();
    }
    QFile text(dest + QString::fromUtf8("docs/说明.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("hello\nworld"));
    EXPECT_FALSE(QFile::exists(dest + QStringLiteral("ProjectData.KDB.log"))) << "dump must not write a log";
}

// "ZIP" checks that the suffix is accepted in capitals as well.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, ::testing::Values("zip", "7z", "ZIP"));

class EntryOrderTest : public KdbToolTest, public ::testing::WithParamInterface<const char*> {};

// Empty entries among the others, one of them named like the database after it: the project
// found first must be the same whatever the format.
TEST_P(EntryOrderTest, EntriesKeepTheGivenOrderEmptyOnesIncluded)
{
    const QString output = file(QStringLiteral("p.") + QString::fromLatin1(GetParam()));
    QString error;
    ASSERT_TRUE(kdbtool::KdbTool::build(
        writeDescription(R"({"entries": [{"path": "z.txt", "text": "1"}, {"path": "a/m.KDB", "text": ""},
                                         {"path": "m.KDB", "database": {"tables": []}}, {"path": "e", "text": ""},
                                         {"path": "a/b.txt", "text": "2"}]})"),
        output, error))
        << error.toStdString();
    const QString dest = file(QStringLiteral("out/"));
    std::vector<wchar_t*> written;
    ASSERT_TRUE(C7zManager::ExtractFiles7z(output, dest, nullptr, written)) << C7zManager::LastError().toStdString();
    QStringList names;
    for (wchar_t* w : written) {
        names << QString::fromWCharArray(w).mid(dest.size());
        delete[] w;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("z.txt"), QStringLiteral("a/m.KDB"), QStringLiteral("m.KDB"),
                                  QStringLiteral("e"), QStringLiteral("a/b.txt")}));
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("a/m.KDB")).size(), 0);
    QFile text(dest + QStringLiteral("a/b.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("2"));
}

INSTANTIATE_TEST_SUITE_P(Formats, EntryOrderTest, ::testing::Values("zip", "7z"));

// The description is read as it is needed, not as a whole: members may come in any order.
TEST_F(KdbToolTest, MembersInAnyOrderGiveTheSameProject)
{
    const QString output = file(QStringLiteral("p.7z"));
    QString error;
    ASSERT_TRUE(
        kdbtool::KdbTool::build(writeDescription(R"({"entries": [{"database": {"tables": [{"records": [[1, "North"]],
            "fields": [{"type": "int", "name": "ID"}, {"name": "Description", "type": "text"}], "name": "Region"}]},
            "path": "ProjectData.KDB"}]})"),
                                output, error))
        << error.toStdString();
    std::vector<wchar_t*> written;
    ASSERT_TRUE(C7zManager::ExtractFiles7z(output, file(QStringLiteral("x")), nullptr, written));
    for (wchar_t* w : written)
        delete[] w;
    QJsonObject dumped;
    ASSERT_TRUE(kdbtool::KdbDumper::dump(file(QStringLiteral("x/ProjectData.KDB")), dumped, error));
    EXPECT_EQ(dumped,
              QJsonDocument::fromJson(R"({"tables": [{"name": "Region", "fields": [{"name": "ID", "type": "int"},
                  {"name": "Description", "type": "text"}], "records": [[1, "North"]]}]})")
                  .object());
}

// One faulty description and the words its error message must contain. The words point at the
// place (entry, table, record, field) as well as the reason.
struct BadDescription {
    const char* title;
    const char* json;
    std::vector<const char*> mentions; // every one must appear in the error
};

// Cases show as their title in test names and messages.
void PrintTo(const BadDescription& c, std::ostream* os)
{
    *os << c.title;
}

// Runs the same checks once for each faulty description in the list below.
class BadDescriptionTest : public KdbToolTest, public ::testing::WithParamInterface<BadDescription> {};

TEST_P(BadDescriptionTest, ErrorNamesThePlaceAndNoOutputIsWritten)
{
    const BadDescription& c = GetParam();
    for (const char* suffix : {"zip", "7z"}) {
        const QString output = file(QStringLiteral("out.") + QString::fromLatin1(suffix));
        QString error;
        EXPECT_FALSE(kdbtool::KdbTool::build(writeDescription(c.json), output, error));
        for (const char* m : c.mentions)
            EXPECT_TRUE(error.contains(QString::fromUtf8(m))) << "missing \"" << m << "\" in: " << error.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
    // Only the description is left: no temporary archive either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("description.json")});
}

#define DB_ENTRY(tables)                                                                                               \
    R"({"entries": [{"path": "ok.txt", "text": "x"}, {"path": "P.KDB", "database": {"tables": [)" tables R"(]}}]})"
#define TABLE(fields, records) R"({"name": "Region", "fields": [)" fields R"(], "records": [)" records R"(]})"
#define TWO_FIELDS R"({"name": "ID", "type": "int"}, {"name": "Data", "type": "stream"})"

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescriptionTest,
    ::testing::Values(
        BadDescription{"not JSON", "{\"entries\": [", {"not valid JSON"}},
        BadDescription{"garbage after the description", R"({"entries": []} x)", {"not valid JSON", "offset 16"}},
        BadDescription{"missing comma between entries",
                       R"({"entries": [{"path": "a", "text": "x"} {"path": "b", "text": "y"}]})",
                       {"not valid JSON", "comma"}},
        BadDescription{"bad JSON inside a record", DB_ENTRY(TABLE(TWO_FIELDS, "[1, [}]")), {"not valid JSON"}},
        BadDescription{"no entries", "{}", {"\"entries\""}},
        BadDescription{"unknown top member", R"({"entries": [], "extra": 1})", {"extra"}},
        BadDescription{"entry without path", R"({"entries": [{"text": "x"}]})", {"entry 1", "path"}},
        BadDescription{
            "parent part in path", R"({"entries": [{"path": "../x.txt", "text": "x"}]})", {"entry 1", "../x.txt"}},
        BadDescription{"absolute path", R"({"entries": [{"path": "/x.txt", "text": "x"}]})", {"/x.txt", "relative"}},
        BadDescription{"drive letter", R"({"entries": [{"path": "C:x.txt", "text": "x"}]})", {"C:x.txt"}},
        BadDescription{"folder ending in a space",
                       R"({"entries": [{"path": "docs /x.txt", "text": "x"}]})",
                       {"entry 1", "docs /x.txt", "Windows"}},
        BadDescription{"paths differing only in letter case",
                       R"({"entries": [{"path": "Docs/a", "text": "x"}, {"path": "docs/b", "text": "y"}]})",
                       {"entry 2", "letter case"}},
        BadDescription{"path twice",
                       R"({"entries": [{"path": "a", "text": "x"}, {"path": "a", "text": "y"}]})",
                       {"entry 2", "twice"}},
        BadDescription{"database and text",
                       R"({"entries": [{"path": "a", "text": "x", "database": {"tables": []}}]})",
                       {"entry 1", "exactly one"}},
        BadDescription{"text not a text", R"({"entries": [{"path": "a", "text": 3}]})", {"entry 1 (a)", "text"}},
        BadDescription{"unknown field type",
                       DB_ENTRY(TABLE(R"({"name": "ID", "type": "float"})", "")),
                       {"entry 2 (P.KDB)", "table Region", "field ID", "type"}},
        BadDescription{"field twice",
                       DB_ENTRY(TABLE(R"({"name": "ID", "type": "int"}, {"name": "ID", "type": "text"})", "")),
                       {"table Region", "field ID", "twice"}},
        BadDescription{
            "table twice",
            DB_ENTRY(TABLE(R"({"name": "ID", "type": "int"})", "") "," TABLE(R"({"name": "ID", "type": "int"})", "")),
            {"table Region", "twice"}},
        BadDescription{"record too short",
                       DB_ENTRY(TABLE(TWO_FIELDS, "[1, []], [2]")),
                       {"entry 2 (P.KDB)", "table Region", "record 2", "expected 2 values, got 1"}},
        BadDescription{"text for int",
                       DB_ENTRY(TABLE(TWO_FIELDS, R"([1, []], ["2", []])")),
                       {"entry 2 (P.KDB)", "table Region", "record 2", "field ID", "got a text"}},
        BadDescription{
            "fraction for int", DB_ENTRY(TABLE(TWO_FIELDS, "[1.5, []]")), {"record 1", "field ID", "whole number"}},
        BadDescription{
            "int beyond 32 bits", DB_ENTRY(TABLE(TWO_FIELDS, "[2147483648, []]")), {"record 1", "field ID", "32-bit"}},
        BadDescription{"text for stream",
                       DB_ENTRY(TABLE(TWO_FIELDS, R"([1, "abc"])")),
                       {"record 1", "field Data", "array of stream items"}},
        BadDescription{"stream item with two members",
                       DB_ENTRY(TABLE(TWO_FIELDS, R"([1, [{"int": 1}, {"int": 1, "bool": true}]])")),
                       {"record 1", "field Data", "stream item 2", "exactly one member"}},
        BadDescription{"unknown stream item",
                       DB_ENTRY(TABLE(TWO_FIELDS, R"([1, [{"float": 1}]])")),
                       {"field Data", "stream item 1", "float"}},
        BadDescription{"bool item not a bool",
                       DB_ENTRY(TABLE(TWO_FIELDS, R"([1, [{"bool": 1}]])")),
                       {"field Data", "stream item 1", "bool"}},
        BadDescription{"nested item wrong",
                       DB_ENTRY(TABLE(TWO_FIELDS, R"([1, [{"int": 1}, {"stream": [{"text": 5}]}]])")),
                       {"field Data", "stream item 2, stream item 1", "text"}},
        BadDescription{
            "int item fraction", DB_ENTRY(TABLE(TWO_FIELDS, R"([1, [{"int": 0.5}]])")), {"stream item 1", "int"}}),
    [](const ::testing::TestParamInfo<BadDescription>& info) { return caseName(info.param.title); });

TEST_F(KdbToolTest, FailedBuildKeepsAnExistingOutputUnchanged)
{
    const QString output = file(QStringLiteral("keep.zip"));
    {
        QFile f(output);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString error;
    EXPECT_FALSE(
        kdbtool::KdbTool::build(writeDescription(R"({"entries": [{"path": "../x", "text": ""}]})"), output, error));
    QFile f(output);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// One command line with the exit code and a piece of the message it should give.
struct CommandCase {
    const char* title;
    std::vector<const char*> arguments; // "@" stands for a file in the scratch folder
    int exitCode;
    const char* errorMention;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.title;
}

// Calls the command dispatcher inside the test process, with strings in place of the output
// streams; the real program is started further below.
class CommandTest : public KdbToolTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, ExitCodeAndMessage)
{
    const CommandCase& c = GetParam();
    // Both files are prepared for each case, whether it uses them or not, so a case needs just its
    // arguments. This one exists but holds plain text, which separates "not a database" from "no
    // such file".
    QFile notDb(file(QStringLiteral("not.KDB")));
    ASSERT_TRUE(notDb.open(QIODevice::WriteOnly));
    notDb.write("plain text, no database");
    notDb.close();
    const QString description = writeDescription(R"({"entries": []})");
    QStringList args;
    for (const char* a : c.arguments) {
        QString arg = QString::fromUtf8(a);
        // The folder's name is not known until the test runs, so "@out.zip" is turned into a full
        // path here. A name that nobody created, such as "@none.json", gives a path to a missing
        // file.
        args << (arg.startsWith(QLatin1Char('@')) ? file(arg.mid(1)) : arg);
    }
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(kdbtool::KdbTool::run(args, out, err), c.exitCode);
    out.flush();
    err.flush();
    EXPECT_TRUE(errText.contains(QString::fromUtf8(c.errorMention))) << errText.toStdString();
    (void)description;
}

// Code 2 is expected when the command is unknown or has the wrong number of arguments, code 1 when
// a well-formed command fails. The output "out.tar" is in the second group: its suffix is judged
// by the build, not by the command line check. An empty list of entries is valid and must give an
// archive.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTest,
    ::testing::Values(CommandCase{"no command", {}, 2, "usage"},
                      CommandCase{"unknown command", {"list", "@x"}, 2, "usage"},
                      CommandCase{"build without output", {"build", "@description.json"}, 2, "usage"},
                      CommandCase{"other suffix", {"build", "@description.json", "@out.tar"}, 1, ".zip or .7z"},
                      CommandCase{"missing description", {"build", "@none.json", "@out.zip"}, 1, "cannot read"},
                      CommandCase{"empty archive", {"build", "@description.json", "@out.7z"}, 0, ""},
                      CommandCase{"dump of a non-database", {"dump", "@not.KDB"}, 1, "not a database"},
                      CommandCase{"dump of a missing file", {"dump", "@none.KDB"}, 1, "no such file"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return caseName(info.param.title); });

TEST_F(KdbToolTest, DumpPrintsTheDatabaseObjectAsQtIndentsIt)
{
    // Tables with and without records, and a database without tables.
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"tables", kDescription},
        {"no tables", R"({"entries": [{"path": "ProjectData.KDB", "database": {"tables": []}}]})"}};
    for (const auto& [title, json] : cases) {
        SCOPED_TRACE(title);
        QString error;
        ASSERT_TRUE(kdbtool::KdbTool::build(writeDescription(json), file(QStringLiteral("p.zip")), error));
        std::vector<wchar_t*> written;
        ASSERT_TRUE(
            C7zManager::ExtractFiles7z(file(QStringLiteral("p.zip")), file(QStringLiteral("x")), nullptr, written));
        for (wchar_t* w : written)
            delete[] w;
        QJsonObject whole;
        ASSERT_TRUE(kdbtool::KdbDumper::dump(file(QStringLiteral("x/ProjectData.KDB")), whole, error));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        ASSERT_EQ(kdbtool::KdbTool::run({QStringLiteral("dump"), file(QStringLiteral("x/ProjectData.KDB"))}, out, err),
                  0);
        out.flush();
        EXPECT_EQ(outText, QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Indented)));
        EXPECT_EQ(QJsonDocument::fromJson(outText.toUtf8()).object(), databaseOf(QJsonDocument::fromJson(json), 0));
        QDir(file(QStringLiteral("x"))).removeRecursively();
    }
}

// A record whose stream cannot be decoded, after good ones: the whole file is checked
// before anything is printed.
TEST_F(KdbToolTest, DumpOfADamagedStreamPrintsNothing)
{
    // The database is written directly, because a build encodes its streams from checked JSON and
    // could not produce a damaged one.
    kvp::KdbWriter writer;
    ASSERT_TRUE(writer.create(file(QStringLiteral("bad.KDB"))));
    int index = -1;
    ASSERT_TRUE(writer.addTable(QStringLiteral("T"), {{QStringLiteral("Data"), kvp::FieldType::Stream}}, &index));
    // The length is passed explicitly since the bytes contain zeros, at which a plain C string
    // would end. This record can be decoded; the next one cannot.
    ASSERT_TRUE(writer.addRecord(index, {QVariant(QByteArray("\x01\x02\x00\x00\x00", 5))}));
    ASSERT_TRUE(writer.addRecord(index, {QVariant(QByteArray("\x09", 1))}));
    ASSERT_TRUE(writer.finish());
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(kdbtool::KdbTool::run({QStringLiteral("dump"), file(QStringLiteral("bad.KDB"))}, out, err), 1);
    out.flush();
    err.flush();
    // The first record is good, so a dump that checked while printing would already have written
    // something.
    EXPECT_TRUE(outText.isEmpty()) << outText.toStdString();
    // The message has to name the damaged record, counted from 1.
    EXPECT_TRUE(errText.contains(QStringLiteral("record 2"))) << errText.toStdString();
}

} // namespace

namespace {

// What a finished process left behind. An exit code of -1 means there was no regular result, and
// it matches none of the tool's codes.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the built program and waits for it. The arguments go over as a list, without a shell, so
// spaces and quotes in paths need no escaping.
ProgramRun runProgram(const QStringList& arguments)
{
    QProcess process;
    // The path of the program is a string macro that has to be defined when the tests are
    // compiled.
    process.start(QString::fromUtf8(KDB_TOOL_PROGRAM), arguments);
    ProgramRun run;
    // False when the program could not be started or took longer than 60 seconds; the result then
    // keeps -1 and empty outputs.
    if (!process.waitForFinished(60000))
        return run;
    // After a crash the exit code carries no meaning, so it is replaced with -1 and cannot pass
    // for a real one.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The program itself: arguments reach the commands, texts outside ASCII survive the command
// line and the printed JSON, and the exit codes tell success, failure and wrong usage apart.
TEST_F(KdbToolTest, ProgramBuildsAndDumpsFromTheCommandLine)
{
    const QString description = writeDescription(R"({"entries": [{"path": "ProjectData.KDB", "database": {"tables": [
        {"name": "Floor", "fields": [{"name": "Description", "type": "text"}], "records": [["一层"]]}]}}]})");
    const QString output = file(QString::fromUtf8("工程.7z"));
    const ProgramRun build = runProgram({QStringLiteral("build"), description, output});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    std::vector<wchar_t*> written;
    ASSERT_TRUE(C7zManager::ExtractFiles7z(output, file(QStringLiteral("x")), nullptr, written));
    for (wchar_t* w : written)
        delete[] w;
    const ProgramRun dump = runProgram({QStringLiteral("dump"), file(QStringLiteral("x/ProjectData.KDB"))});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonArray records = QJsonDocument::fromJson(dump.out)
                                   .object()
                                   .value(QStringLiteral("tables"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("records"))
                                   .toArray();
    EXPECT_EQ(records.at(0).toArray().at(0).toString(), QString::fromUtf8("一层"));

    const ProgramRun bad = runProgram({QStringLiteral("dump"), description});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("not a database")) << bad.err.toStdString();
    EXPECT_EQ(runProgram({QStringLiteral("build")}).exitCode, 2);
}

} // namespace
