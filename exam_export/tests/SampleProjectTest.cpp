// The bundled sample project opens and answers what its description holds.
#include "ExportTest.h"

#include <QFile>
#include <QJsonDocument>

using namespace fixture;

namespace {

class SampleProjectTest : public ExportTest, public ::testing::WithParamInterface<const char*>
{
};

}

TEST_P(SampleProjectTest, SampleOpensAndLists)
{
    QFile file(QStringLiteral(SAMPLE_PROJECT_PATH));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_TRUE(doc.isObject()) << qPrintable(error.errorString());
    open(ProjectBuilder::fromDescription(doc.object()), QStringLiteral("sample") + QString::fromLatin1(GetParam()));

    EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "1195&1+North;2+South;&1+1+1F+1;1+2+2F+2;2+-1+B1+-1;2+1+1F+1;");
    EXPECT_STREQ(lib().getCVQALLEntType(), "{\"1\":\"Wall\",\"2\":\"Column\",\"3\":\"Slab\"}");
    EXPECT_STREQ(lib().getCVQALLRegion(3), "{\"2\":\"South\"}");
    EXPECT_STREQ(lib().getCVQAllFloor(1, 1), "{\"1\":\"1F\",\"2\":\"2F\"}");
    EXPECT_STREQ(lib().getCVQAllFloor(3, 2), "{\"-1\":\"B1\",\"1\":\"1F\"}");
    EXPECT_STREQ(lib().getCVQAllEnt(1, 1, 1), "{\"101\":\"Q-1 240 wall\",\"102\":\"Q-2 240 wall\"}");
    EXPECT_STREQ(lib().getRBQALLEntType(), "{}");
}

INSTANTIATE_TEST_SUITE_P(Formats, SampleProjectTest, ::testing::Values(".zip", ".7z"));
