// The bundled sample project opens and answers what its description holds.
#include "ExportTest.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <ostream>

using namespace fixture;

namespace {

// Who writes the archive from the description: the test fixture in this process, or the separate
// command-line tool.
enum class Builder { Fixture, KdbTool };

struct SampleCase {
    const char* name;
    Builder builder;
    const char* suffix;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SampleCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.name;
}

// ExportTest already brings in the GoogleTest base class, so only the parameter interface is added
// here.
class SampleProjectTest : public ExportTest, public ::testing::WithParamInterface<SampleCase> {};

} // namespace

TEST_P(SampleProjectTest, SampleOpensAndLists)
{
    QFile file(QStringLiteral(SAMPLE_PROJECT_PATH));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // This also fails for valid JSON whose top level is an array, in which case the printed
    // message reports no parse error.
    ASSERT_TRUE(doc.isObject()) << qPrintable(error.errorString());
    const QString archive = scratch(QStringLiteral("sample") + QString::fromLatin1(GetParam().suffix));
    if (GetParam().builder == Builder::Fixture) {
        ProjectBuilder::fromDescription(doc.object()).write(archive);
    } else {
        // The way the demo builds it.
        QProcess tool;
        tool.start(QStringLiteral(KDB_TOOL_PATH), {QStringLiteral("build"), file.fileName(), archive});
        // False after 60 seconds, and also when the tool could not be started.
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    }
    ASSERT_EQ(load(archive), 0);

    // Records keep their table order: in region 2, floor -1 comes before floor 1.
    EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "1195&1+North;2+South;&1+1+1F+1;1+2+2F+2;2+-1+B1+-1;2+1+1F+1;");
    EXPECT_STREQ(lib().getCVQALLEntType(), "{\"1\":\"Wall\",\"2\":\"Column\",\"3\":\"Slab\"}");
    // Only regions that hold the asked type are listed: slabs (3) give South alone, though the
    // project also has North.
    EXPECT_STREQ(lib().getCVQALLRegion(3), "{\"2\":\"South\"}");
    EXPECT_STREQ(lib().getCVQAllFloor(1, 1), "{\"1\":\"1F\",\"2\":\"2F\"}");
    EXPECT_STREQ(lib().getCVQAllFloor(3, 2), "{\"-1\":\"B1\",\"1\":\"1F\"}");
    EXPECT_STREQ(lib().getCVQAllEnt(1, 1, 1), "{\"101\":\"Q-1 240 wall\",\"102\":\"Q-2 240 wall\"}");
    // The RBQ listing is separate from the CVQ one above: it has Beam and no Wall.
    EXPECT_STREQ(lib().getRBQALLEntType(), "{\"2\":\"Column\",\"3\":\"Slab\",\"4\":\"Beam\"}");
    EXPECT_STREQ(lib().getRBQAllEnt(4, 1, 2), "{\"401\":\"KL-1 300x600\"}");
    // The flagged bar that the column names first belongs to the beam and comes first.
    EXPECT_STREQ(lib().getRBQExportQty(4, 1, 2),
                 "{\"value\":[{\"BarLevel\":3,\"Diameter\":20,\"EntTypeName\":\"Beam\",\"FloorName\":\"2F\","
                 "\"RegionName\":\"North\",\"dTotalWeight\":10,\"nDiameterID\":8,\"nEdoCount\":1},"
                 "{\"BarLevel\":1,\"Diameter\":8,\"EntTypeName\":\"Beam\",\"FloorName\":\"2F\","
                 "\"RegionName\":\"North\",\"dTotalWeight\":25,\"nDiameterID\":3,\"nEdoCount\":1},"
                 "{\"BarLevel\":3,\"Diameter\":20,\"EntTypeName\":\"Beam\",\"FloorName\":\"2F\","
                 "\"RegionName\":\"North\",\"dTotalWeight\":88.5,\"nDiameterID\":8,\"nEdoCount\":1}]}");
}

// Both builders in both formats must meet the same expectations. With no name generator the tests
// are numbered 0 to 3, and the names appear through PrintTo.
INSTANTIATE_TEST_SUITE_P(BuildersAndFormats, SampleProjectTest,
                         ::testing::Values(SampleCase{"fixture zip", Builder::Fixture, ".zip"},
                                           SampleCase{"fixture 7z", Builder::Fixture, ".7z"},
                                           SampleCase{"kdb-tool zip", Builder::KdbTool, ".zip"},
                                           SampleCase{"kdb-tool 7z", Builder::KdbTool, ".7z"}));
