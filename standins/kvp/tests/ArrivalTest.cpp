// Databases read while an extraction still writes them: the test writes the file piece by
// piece as the extraction does, and the reader on another thread must wait for the bytes it
// needs, read exactly what the complete file holds, and give up (not hang) when the writing
// fails or the session is given up.
#include "ArrivalSession.h"
#include "Arrivals.h"
#include "CCacheManager.h"
#include "CDatabase.h"
#include "KVPDBRecord.h"
#include "KdbWriter.h"
#include "OvDbArchiveImpl.h"
#include "OvMemStream.h"
#include "StreamEncoder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using kvp::FieldType;

namespace {

constexpr int kRows = 3000;

// Every record's id and the first value of its stream, in identifier order; empty when the
// database does not open or a listing fails.
std::vector<qint64> readAll(const QString& file)
{
    kvp::CCacheManager cache(4096, 32768, 8192, 100);
    kvp::CDatabase db(&cache, true, false);
    std::vector<qint64> seen;
    if (!db.Open(file, QString(), 0, false, true, nullptr, false, false, nullptr))
        return seen;
    kvp::CTable* table = db.GetTable(QStringLiteral("T"));
    kvp::CFileAddressList list;
    if (!table || !table->GetField(0)->GetAllRecords(list, false))
        return seen;
    for (int i = 0; i < list.GetCount(); ++i) {
        const KVPDBRecord record(table, list.GetItem(i));
        if (!record.IsValid())
            return {};
        const kvp::CStream& s = record.getStream(2);
        OvMemStream ms(false, s.Buffer(), s.UsedLen());
        OvDbArchiveImpl ar(&ms);
        seen.push_back(qint64(record.getInteger(1)) * 100000 + ar.ReadInt());
    }
    return seen;
}

class ArrivalTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString source;
    QByteArray bytes;

    void SetUp() override
    {
        source = dir.filePath(QStringLiteral("source.KDB"));
        kvp::KdbWriter w;
        int t = 0;
        ASSERT_TRUE(w.create(source));
        ASSERT_TRUE(w.addTable(QStringLiteral("T"),
                               {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("Data"), FieldType::Stream}},
                               &t));
        for (int r = 0; r < kRows; ++r)
            ASSERT_TRUE(w.addRecord(
                t, {QVariant(kRows - r),
                    QVariant(StreamEncoder().writeInt(r).writeText(QString(100, QLatin1Char('x'))).bytes())}));
        ASSERT_TRUE(w.finish());
        bytes = testfiles::readBytes(source);
        ASSERT_GT(bytes.size(), 200000);
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    }
    QString target() const { return dir.filePath(QStringLiteral("out/db.KDB")); }
};

// What an extraction does with one file: open it, write it piece by piece, say so each time.
class Writer {
public:
    explicit Writer(const QString& path, qint64 declared) : file_(path)
    {
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        arrival_ = kvp::Arrivals::begin(path, declared);
    }
    void write(const QByteArray& piece)
    {
        file_.write(piece);
        written_ += piece.size();
        if (arrival_)
            kvp::Arrivals::advance(*arrival_, written_);
    }
    void end(bool complete)
    {
        if (arrival_)
            kvp::Arrivals::end(*arrival_, complete);
    }
    bool isArrival() const { return arrival_ != nullptr; }

private:
    QFile file_;
    qint64 written_ = 0;
    std::shared_ptr<kvp::Arrival> arrival_;
};

TEST_F(ArrivalTest, ReaderWaitsForTheBytesAndReadsTheCompleteFile)
{
    const std::vector<qint64> expected = readAll(source);
    ASSERT_EQ(expected.size(), std::size_t(kRows));

    kvp::ArrivalSession session(dir.filePath(QStringLiteral("out")));
    Writer writer(target(), bytes.size());
    ASSERT_TRUE(writer.isArrival());
    const int third = bytes.size() / 3;
    writer.write(bytes.left(third));

    std::atomic<bool> done{false};
    std::vector<qint64> read;
    std::thread reader([&] {
        read = readAll(target());
        done = true;
    });
    // The rows beyond the first third are not there yet: the reader waits for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    for (int at = third; at < bytes.size(); at += 8192)
        writer.write(bytes.mid(at, 8192));
    writer.end(true);
    reader.join();
    EXPECT_EQ(read, expected);
}

// The writing of a file fails, or the session is given up, while a reader waits for its
// bytes: the reader's open or listing fails at once instead of waiting for bytes that never
// come, and nothing crashes.
TEST_F(ArrivalTest, ReaderGivesUpWhenTheFileWillNotArrive)
{
    const std::vector<std::pair<const char*, std::function<void(Writer&, kvp::ArrivalSession&)>>> cases = {
        {"the writing failed", [](Writer& w, kvp::ArrivalSession&) { w.end(false); }},
        {"the session was given up", [](Writer&, kvp::ArrivalSession& s) { s.abandon(); }},
        {"the extraction ended", [](Writer&, kvp::ArrivalSession& s) { s.finish(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        kvp::ArrivalSession session(dir.filePath(QStringLiteral("out")));
        Writer writer(target(), bytes.size());
        writer.write(bytes.left(bytes.size() / 2));
        std::atomic<bool> done{false};
        std::vector<qint64> read{1};
        std::thread reader([&] {
            read = readAll(target());
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(done);
        c.second(writer, session);
        reader.join();
        EXPECT_TRUE(read.empty());
    }
}

// A file written outside every session's folder is a plain file, and after its session the
// file of an arrival is one too: both are read as they stand.
TEST_F(ArrivalTest, FilesOutsideASessionArePlainFiles)
{
    {
        kvp::ArrivalSession elsewhere(dir.filePath(QStringLiteral("elsewhere")));
        Writer writer(target(), bytes.size());
        EXPECT_FALSE(writer.isArrival());
        writer.write(bytes);
    }
    EXPECT_EQ(readAll(target()), readAll(source));
    {
        kvp::ArrivalSession session(dir.filePath(QStringLiteral("out")));
        Writer writer(target(), bytes.size());
        writer.write(bytes);
        writer.end(true);
    }
    EXPECT_EQ(readAll(target()), readAll(source));
}

} // namespace
