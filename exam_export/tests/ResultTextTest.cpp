// How result texts reach the host: the empty text with no project, fresh pointers
// per call, and pointers that outlive unload and later calls.
#include "ExportTest.h"

#include <cstring>
#include <functional>

using namespace fixture;

namespace {

struct Getter {
    const char* name;
    std::function<const char*(ExportLibrary&)> call;
};

// Every getter, asked about the entity type, region and floor of the usual project.
const std::vector<Getter>& allGetters()
{
    static const std::vector<Getter> getters = {
        {"getCVQALLEntType", [](ExportLibrary& l) { return l.getCVQALLEntType(); }},
        {"getCVQALLRegion", [](ExportLibrary& l) { return l.getCVQALLRegion(1); }},
        {"getCVQAllFloor", [](ExportLibrary& l) { return l.getCVQAllFloor(1, 1); }},
        {"getCVQAllEnt", [](ExportLibrary& l) { return l.getCVQAllEnt(1, 1, 3); }},
        {"getCVQBQWorkQty", [](ExportLibrary& l) { return l.getCVQBQWorkQty(1, 1, 3); }},
        {"getCVQNormWorkQty", [](ExportLibrary& l) { return l.getCVQNormWorkQty(1, 1, 3); }},
        {"getCVQReportQty", [](ExportLibrary& l) { return l.getCVQReportQty(1, 1, 3); }},
        {"getRBQALLEntType", [](ExportLibrary& l) { return l.getRBQALLEntType(); }},
        {"getRBQALLRegion", [](ExportLibrary& l) { return l.getRBQALLRegion(1); }},
        {"getRBQAllFloor", [](ExportLibrary& l) { return l.getRBQAllFloor(1, 1); }},
        {"getRBQAllEnt", [](ExportLibrary& l) { return l.getRBQAllEnt(1, 1, 3); }},
        {"getRBQExportQty", [](ExportLibrary& l) { return l.getRBQExportQty(1, 1, 3); }},
        {"getVersionRegionFloorInfo", [](ExportLibrary& l) { return l.getVersionRegionFloorInfo(); }},
    };
    return getters;
}

ProjectBuilder usualProject()
{
    return civilProject(
        QStringLiteral("1195"), ElementOrder::Since1178,
        {{10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-1")}});
}

class ResultTextTest : public ExportTest {};

} // namespace

// With no project open every getter answers a single NUL byte: before any load,
// after a load that failed, and after unload.
TEST_F(ResultTextTest, EveryGetterAnswersTheEmptyTextWithNoProjectOpen)
{
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"before any load", [] {}},
        {"after a failed load", [this] { ASSERT_EQ(load(scratch(QStringLiteral("missing.zip"))), 2); }},
        {"after unload",
         [this] {
             open(usualProject());
             lib().unload();
         }},
        {"after unload twice",
         [this] {
             open(usualProject());
             lib().unload();
             lib().unload();
         }},
    };
    for (const auto& state : states) {
        lib().unload();
        state.second();
        for (const Getter& g : allGetters()) {
            const char* result = g.call(lib());
            ASSERT_NE(result, nullptr) << g.name << ", " << state.first;
            EXPECT_STREQ(result, "") << g.name << ", " << state.first;
        }
    }
}

// The host never frees a result and the library never reuses one: every call gives
// a new pointer, and every text still reads the same after later calls, after
// unload and after another project was loaded.
TEST_F(ResultTextTest, ResultsStayValidAfterLaterCallsAndUnload)
{
    open(usualProject());
    std::vector<std::pair<const char*, std::string>> kept;
    for (const Getter& g : allGetters()) {
        const char* first = g.call(lib());
        const char* second = g.call(lib());
        EXPECT_NE(first, second) << g.name;
        EXPECT_STREQ(first, second) << g.name;
        kept.emplace_back(first, std::string(first));
    }
    EXPECT_STREQ(kept.front().first, "{\"1\":\"Wall\"}");
    EXPECT_STREQ(kept.back().first, "1195&1+North;&1+3+1F+1;");

    lib().unload();
    open(civilProject(QStringLiteral("1195"), ElementOrder::Since1178,
                      {{20, 2, QStringLiteral("Slab-type-with-a-longer-name"), 1, QStringLiteral("North"), 3,
                        QStringLiteral("1F"), QStringLiteral("B-1")}}),
         QStringLiteral("other.7z"));
    for (int round = 0; round < 3; ++round)
        for (const Getter& g : allGetters())
            g.call(lib());
    lib().unload();

    for (const auto& k : kept)
        EXPECT_EQ(std::string(k.first), k.second);
}

// Texts arrive and leave in the local 8-bit code page.
TEST_F(ResultTextTest, NonAsciiNamesRoundTripThroughTheLocalCodePage)
{
    const QString wall = QString::fromUtf8("\xe5\xa2\x99 Wall"); // a CJK character and ASCII
    // The project's own name must be one the code page can write: the host hands
    // load its path in that code page.
    QString name = QString::fromUtf8("\xe9\xa1\xb9\xe7\x9b\xae.zip");
    if (QString::fromLocal8Bit(name.toLocal8Bit()) != name)
        name = QString::fromUtf8("projet-\xc3\xa9t\xc3\xa9.zip");
    open(civilProject(QStringLiteral("1195"), ElementOrder::Since1178,
                      {{10, 1, wall, 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-1")}}),
         name);
    const QByteArray expected = (QStringLiteral("{\"1\":\"") + wall + QStringLiteral("\"}")).toLocal8Bit();
    EXPECT_EQ(QByteArray(lib().getCVQALLEntType()), expected);
}

// A null text argument is the empty path, not a crash.
TEST_F(ResultTextTest, NullProjectPathIsAnExtractionFailure)
{
    EXPECT_EQ(lib().load(nullptr, nullptr), 2);
    EXPECT_TRUE(temporaryFolders().isEmpty());
}
