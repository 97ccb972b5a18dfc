// A host that calls the exports from several threads at once: every call gives the answer
// it would give alone, and none crashes or hangs the host.
#include "ExportTest.h"

#include <QFile>
#include <QJsonDocument>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace fixture;

namespace {

struct Call {
    const char* name;
    std::function<const char*()> call;
    QByteArray expected; // the answer of the open project, asked from one thread
};

class ConcurrentCallsTest : public ExportTest {
protected:
    // Getters of both services and the project database over the sample, each with a
    // non-empty answer while the project is open.
    std::vector<Call> sampleCalls()
    {
        ExportLibrary& l = lib();
        return {
            {"getVersionRegionFloorInfo", [&l] { return l.getVersionRegionFloorInfo(); }, {}},
            {"getCVQALLEntType", [&l] { return l.getCVQALLEntType(); }, {}},
            {"getCVQALLRegion", [&l] { return l.getCVQALLRegion(3); }, {}},
            {"getCVQAllFloor", [&l] { return l.getCVQAllFloor(1, 1); }, {}},
            {"getCVQAllEnt", [&l] { return l.getCVQAllEnt(1, 1, 1); }, {}},
            {"getCVQBQWorkQty", [&l] { return l.getCVQBQWorkQty(1, 1, 1); }, {}},
            {"getCVQNormWorkQty", [&l] { return l.getCVQNormWorkQty(1, 1, 1); }, {}},
            {"getCVQReportQty", [&l] { return l.getCVQReportQty(1, 1, 1); }, {}},
            {"getRBQALLEntType", [&l] { return l.getRBQALLEntType(); }, {}},
            {"getRBQALLRegion", [&l] { return l.getRBQALLRegion(4); }, {}},
            {"getRBQAllFloor", [&l] { return l.getRBQAllFloor(4, 1); }, {}},
            {"getRBQAllEnt", [&l] { return l.getRBQAllEnt(4, 1, 2); }, {}},
            {"getRBQExportQty", [&l] { return l.getRBQExportQty(4, 1, 2); }, {}},
        };
    }

    QString sampleArchive()
    {
        QFile file(QStringLiteral(SAMPLE_PROJECT_PATH));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QString archive = scratch(QStringLiteral("sample.zip"));
        ProjectBuilder::fromDescription(QJsonDocument::fromJson(file.readAll()).object()).write(archive);
        return archive;
    }
};

// What one getter thread saw that it must not have.
struct Mismatch {
    const char* call;
    QByteArray answer;
    const char* when;
};

} // namespace

// Getter threads ask everything over and over while two threads unload the project. A call
// that ended before unload began answers in full, one that began after unload ended answers
// the empty text, and one in between answers one or the other, never part of a text or
// another call's text. Then the project opens again for the next round.
TEST_F(ConcurrentCallsTest, GettersBesideUnloadGiveWholeAnswers)
{
    const QString archive = sampleArchive();
    ASSERT_FALSE(archive.isEmpty());
    std::vector<Call> calls = sampleCalls();
    ASSERT_EQ(load(archive), 0);
    for (Call& c : calls) {
        c.expected = QByteArray(c.call());
        ASSERT_FALSE(c.expected.isEmpty()) << c.name;
    }
    lib().unload();

    constexpr int kGetterThreads = 4;
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(load(archive), 0);
        std::atomic<int> started{0};        // getter threads that have made a full pass
        std::atomic<bool> unloading{false}; // set just before the first unload begins
        std::atomic<bool> unloaded{false};  // set once both unloads have returned
        std::vector<std::vector<Mismatch>> seen(kGetterThreads);
        std::vector<std::thread> getters;
        for (int t = 0; t < kGetterThreads; ++t) {
            getters.emplace_back([&, t] {
                bool counted = false;
                int passesAfterUnload = 0;
                // Each thread starts at another call, so that different getters meet.
                for (std::size_t i = std::size_t(t);; ++i) {
                    const Call& c = calls[i % calls.size()];
                    const bool before = !unloading.load();
                    const bool after = unloaded.load();
                    const QByteArray answer(c.call());
                    const bool endedBefore = !unloading.load();
                    if (after && !answer.isEmpty())
                        seen[std::size_t(t)].push_back({c.name, answer, "after unload"});
                    else if (before && endedBefore && answer != c.expected)
                        seen[std::size_t(t)].push_back({c.name, answer, "before unload"});
                    else if (answer != c.expected && !answer.isEmpty())
                        seen[std::size_t(t)].push_back({c.name, answer, "during unload"});
                    if (i % calls.size() == calls.size() - 1) {
                        if (!counted) {
                            counted = true;
                            ++started;
                        }
                        if (after && ++passesAfterUnload == 2)
                            return;
                    }
                }
            });
        }
        while (started.load() < kGetterThreads)
            std::this_thread::yield();
        unloading = true;
        std::thread secondUnload([this] { lib().unload(); });
        lib().unload();
        secondUnload.join();
        unloaded = true;
        for (std::thread& g : getters)
            g.join();
        for (const auto& thread : seen) {
            for (const Mismatch& m : thread)
                ADD_FAILURE() << m.call << " " << m.when << ": \"" << m.answer.constData() << "\"";
        }
        EXPECT_EQ(temporaryFolders(), QStringList());
    }
}

// Loads from several threads at once, each beside getters: every load opens the project, the
// getters answer the project or the empty text, and one unload leaves no folder behind.
TEST_F(ConcurrentCallsTest, LoadsBesideGettersEachOpenTheProject)
{
    const QString archive = sampleArchive();
    ASSERT_FALSE(archive.isEmpty());
    std::vector<Call> calls = sampleCalls();
    ASSERT_EQ(load(archive), 0);
    for (Call& c : calls)
        c.expected = QByteArray(c.call());
    lib().unload();

    const QByteArray path = archive.toLocal8Bit();
    std::atomic<bool> done{false};
    std::atomic<int> wrongLoads{0};
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 4; ++i) {
                if (lib().load(path.constData(), "") != 0)
                    ++wrongLoads;
            }
        });
    }
    std::vector<std::thread> getters;
    for (int t = 0; t < 2; ++t) {
        getters.emplace_back([&, t] {
            for (std::size_t i = std::size_t(t); !done.load(); ++i) {
                const Call& c = calls[i % calls.size()];
                const QByteArray answer(c.call());
                if (!answer.isEmpty() && answer != c.expected)
                    ++wrongAnswers;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    done = true;
    for (std::thread& g : getters)
        g.join();
    EXPECT_EQ(wrongLoads.load(), 0);
    EXPECT_EQ(wrongAnswers.load(), 0);
    // The last load is open; each earlier one was released by the load after it.
    EXPECT_EQ(temporaryFolders().size(), 1);
    lib().unload();
    EXPECT_EQ(temporaryFolders(), QStringList());
}
