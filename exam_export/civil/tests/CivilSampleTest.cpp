// The bundled sample project answers its civil quantities as the demo shows them.
#include "ExportTest.h"

#include <QFile>
#include <QJsonDocument>

using namespace fixture;

namespace {
class CivilSampleTest : public ExportTest {};
} // namespace

TEST_F(CivilSampleTest, SampleQuantities)
{
    QFile file(QStringLiteral(SAMPLE_PROJECT_PATH));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    ASSERT_TRUE(doc.isObject());
    const QString archive = scratch(QStringLiteral("sample.zip"));
    ProjectBuilder::fromDescription(doc.object()).write(archive);
    ASSERT_EQ(load(archive), 0);

    struct Case {
        const char* what;
        const char* answer;
        const char* expected;
    };
    const Case cases[] = {
        // Three rows of walls 101, 103 (2F) and 102: one group, on 1F where the first row's element is.
        {"bill of quantities of walls on 1F", lib().getCVQBQWorkQty(1, 1, 1),
         R"({"value":[{"Code":"010401001","Description":"Brick wall 240","ElementID":101,"ElementName":"Q-1 240 wall","ElementTypeID":1,"EntTypeName":"Wall","FloorID":1,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":34.65,"nEdoCount":3}]})"},
        {"bill of quantities of walls on 2F", lib().getCVQBQWorkQty(1, 1, 2), R"({"value":[]})"},
        // Columns of two regions in one group; the sum as Qt writes it.
        {"bill of quantities of columns in North", lib().getCVQBQWorkQty(2, 1, 1),
         R"({"value":[{"Code":"010502001","Description":"Concrete column C30","ElementID":201,"ElementName":"KZ-1 500x500","ElementTypeID":2,"EntTypeName":"Column","FloorID":1,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":2.3760000000000003,"nEdoCount":2}]})"},
        {"norm of the slab in B1", lib().getCVQNormWorkQty(3, 2, -1),
         R"({"value":[{"Code":"5-32","Description":"Flat slab C30","ElementID":302,"ElementName":"B-2 150 slab","ElementTypeID":3,"EntTypeName":"Slab","FloorID":-1,"FloorName":"B1","RegionID":2,"RegionName":"South","dQuantity":7.2,"nEdoCount":1}]})"},
        // Element 101's two TJ rows are summed; 102's "#" row stays; 201's row without expression does not.
        {"report of walls on 1F", lib().getCVQReportQty(1, 1, 1),
         R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":1,"FloorName":"1F","QtyCode":"MJ","RegionID":1,"RegionName":"North","dQuantity":52.5,"nEdoCount":1,"sUnit":"m2"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":1,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":12.6,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":1,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":12.6,"nEdoCount":1,"sUnit":"m3"}]})"},
        {"report of columns in North", lib().getCVQReportQty(2, 1, 1),
         R"({"value":[{"EntTypeID":2,"EntTypeName":"Column","FloorID":1,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":1.08,"nEdoCount":1,"sUnit":"m3"}]})"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.answer, c.expected) << c.what;
}
