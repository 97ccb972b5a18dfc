/*
 * Builds small KDB databases with `KdbWriter`, opens them through `CDatabase`, and checks what
 * tables, listings and records give back, including from damaged, locked or foreign files. A
 * typical test writes rows, calls `finish`, opens the file, gets a `CTable`, fills a
 * `CFileAddressList` and constructs a `KVPDBRecord` from an address in it. The fixture holds the
 * temporary folder, the cache and the open database, so table pointers die with `db` while records
 * can outlive it. Parameterized suites run one test body over a table of cases, and a few tests
 * change the file behind the writer's back, with raw SQL or by overwriting bytes, before it is
 * opened.
 */
#include "CCacheManager.h"
#include "CDatabase.h"
#include "KVPDBRecord.h"
#include "KdbWriter.h"
#include "StreamEncoder.h"
#include "QTXStreamOp.h"
#include "OvMemStream.h"
#include "OvDbArchiveImpl.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <sqlite3.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <memory>

using kvp::FieldType;

namespace {

// Members are destroyed in reverse order of declaration: the database first, then the cache it was
// given a pointer to, then the folder with the files. Reordering them would leave the open
// database with a dead cache or a file that is still in use when its folder is removed.
class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    kvp::CCacheManager cache{4096, 32768, 8192, 100};
    std::unique_ptr<kvp::CDatabase> db;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes a one-table database and opens it.
    kvp::CTable* openSingle(const QString& table, const std::vector<std::pair<QString, FieldType>>& fields,
                            const std::vector<std::vector<QVariant>>& records)
    {
        // The name is fixed, so a test can use this helper for one database only.
        // `ReadsWhileSomeoneElseHoldsEveryLockOfTheFile` relies on the name to open the same file
        // again.
        const QString file = path(QStringLiteral("one.KDB"));
        kvp::KdbWriter writer;
        // The helper returns a pointer, and gtest's `ASSERT_` macros work only in functions
        // returning void. So its checks are `EXPECT_`: a failure is recorded and the helper
        // carries on.
        int index = -1;
        EXPECT_TRUE(writer.create(file)) << writer.error().toStdString();
        EXPECT_TRUE(writer.addTable(table, fields, &index)) << writer.error().toStdString();
        for (const auto& r : records)
            EXPECT_TRUE(writer.addRecord(index, r)) << writer.error().toStdString();
        // Finishing comes before opening, since the reader needs the complete file.
        EXPECT_TRUE(writer.finish()) << writer.error().toStdString();
        return openTable(file, table);
    }

    kvp::CTable* openTable(const QString& file, const QString& table)
    {
        // The assignment destroys a database opened earlier in the test, so table pointers
        // obtained from that one must not be used afterwards.
        db = std::make_unique<kvp::CDatabase>(&cache, true, false);
        cache.Ref();
        if (!db->Open(file, file + QStringLiteral(".log"), 0, false, true, nullptr, false, false, nullptr)) {
            // The failure is recorded here together with the database's own reason. The null
            // returned tells the caller to stop, which is why callers check the result with
            // `ASSERT_NE` before using it.
            ADD_FAILURE() << "open failed: " << db->LastError().toStdString();
            return nullptr;
        }
        // The table belongs to `db`. An unknown name gives null as well, but without a recorded
        // failure.
        return db->GetTable(table);
    }

    // The first field's values, in the order of the identifier-field list.
    std::vector<QString> byFirstField(kvp::CTable* table, bool descending = false)
    {
        // Fields are counted from 0 and record columns from 1, so `GetField(0)` sorts by the value
        // that `getGString(1)` reads. Both columns are read as text: a record holding 10 and 1
        // becomes "10/1", and an absent key leaves nothing before the slash, as in "/3".
        kvp::CFileAddressList list;
        EXPECT_TRUE(table->GetField(0)->GetAllRecords(list, descending));
        std::vector<QString> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            KVPDBRecord r(table, list.GetItem(i));
            out.push_back(r.getGString(1) + QLatin1Char('/') + r.getGString(2));
        }
        return out;
    }
};

// The identifiers are stored as 5, 1, 3, so a listing that sorted by them would give South, East,
// North. The table's own listing must keep the order of writing instead, and sorting is left to
// the listing of a field.
TEST_F(DatabaseTest, RecordsListInInsertionOrderAndCount)
{
    kvp::CTable* t =
        openSingle(QStringLiteral("Region"),
                   {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("Description"), FieldType::Text}},
                   {{QVariant(5), QVariant(QStringLiteral("North"))},
                    {QVariant(1), QVariant(QStringLiteral("South"))},
                    {QVariant(3), QVariant(QStringLiteral("East"))}});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RecordCount(), 3);
    kvp::CFileAddressList list;
    ASSERT_TRUE(t->GetAllRecords(list));
    ASSERT_EQ(list.GetCount(), 3);
    const QStringList expected{QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(KVPDBRecord(t, list.GetItem(i)).getGString(QStringLiteral("Description")), expected[i]);
    // Address 0 stands for no record, so an index outside the list gives 0 rather than reading
    // past the end.
    EXPECT_EQ(list.GetItem(3), 0u);
    EXPECT_EQ(list.GetItem(-1), 0u);
    EXPECT_EQ(t->GetField(2), nullptr);
    EXPECT_EQ(t->GetField(QStringLiteral("description")), nullptr); // names are case-sensitive
    // The field is number 1 when counted from 0, and its column for the record getters is 2.
    EXPECT_EQ(t->GetField(QStringLiteral("Description"))->GetColumn(), 2);
    EXPECT_EQ(db->GetTable(QStringLiteral("Floor")), nullptr);
    EXPECT_EQ(db->GetTable(QStringLiteral("region")), nullptr);
}

// The number in the second field tells records with equal keys apart. With the keys 10, 2, absent,
// -3, 2, the two records of key 2 show as "2/2" and "2/5", so the order of ties can be checked.
struct OrderCase {
    const char* title;
    FieldType type;
    std::vector<QVariant> keys;    // first field; the second field numbers the records 1, 2, ...
    std::vector<QString> expected; // "key/number" in listing order
};

// Cases show as their title in test names and messages.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.title;
}

class FieldOrderTest : public DatabaseTest, public ::testing::WithParamInterface<OrderCase> {};

// Checks the ascending listing against the case and then the descending one against its exact
// mirror image.
TEST_P(FieldOrderTest, IdentifierFieldListIsOrderedByValue)
{
    const OrderCase& c = GetParam();
    std::vector<std::vector<QVariant>> records;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
        records.push_back({c.keys[i], QVariant(static_cast<int>(i + 1))});
    kvp::CTable* t = openSingle(QStringLiteral("T"),
                                {{QStringLiteral("Key"), c.type}, {QStringLiteral("N"), FieldType::Int}}, records);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(byFirstField(t), c.expected);
    // Descending order mirrors ties and absent keys too: the first case must list 10/1, 2/5, 2/2,
    // -3/4, /3. A descending sort that kept ties in insertion order would give 2/2 before 2/5 and
    // fail.
    std::vector<QString> reversed(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(byFirstField(t, true), reversed);
}

// This pair separates two text orders. By UTF-16 code units D83D is less than FF61, so the emoji
// comes first; by code points, or by UTF-8 bytes (EF before F0), the halfwidth character would.
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, surrogates D83D DE00
const QString halfwidth = QString::fromUtf8("\xEF\xBD\xA1"); // U+FF61

// Each case has keys whose expected order differs from the order of writing or from a plausible
// wrong sort. Compared as text, for example, 10 would come before 2.5. The titles become test
// names, which gtest requires to be unique, so two cases must not share one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldOrderTest,
    ::testing::Values(
        OrderCase{"ints numerically, absent first, ties in insertion order",
                  FieldType::Int,
                  {QVariant(10), QVariant(2), QVariant(), QVariant(-3), QVariant(2)},
                  {QStringLiteral("/3"), QStringLiteral("-3/4"), QStringLiteral("2/2"), QStringLiteral("2/5"),
                   QStringLiteral("10/1")}},
        OrderCase{"ints already in order stay so, ties in insertion order",
                  FieldType::Int,
                  {QVariant(), QVariant(1), QVariant(2), QVariant(2), QVariant(7)},
                  {QStringLiteral("/1"), QStringLiteral("1/2"), QStringLiteral("2/3"), QStringLiteral("2/4"),
                   QStringLiteral("7/5")}},
        OrderCase{
            "reals numerically, not as text",
            FieldType::Real,
            {QVariant(2.5), QVariant(10.0), QVariant(-1.25), QVariant(9.75)},
            {QStringLiteral("-1.25/3"), QStringLiteral("2.5/1"), QStringLiteral("9.75/4"), QStringLiteral("10/2")}},
        OrderCase{"int64 beyond 32 bits",
                  FieldType::Int64,
                  {QVariant(qint64(5000000000)), QVariant(qint64(-5000000000)), QVariant(qint64(7))},
                  {QStringLiteral("-5000000000/2"), QStringLiteral("7/3"), QStringLiteral("5000000000/1")}},
        OrderCase{"texts by UTF-16 code units: upper case first, surrogates before U+FF61",
                  FieldType::Text,
                  {QVariant(halfwidth), QVariant(QStringLiteral("b")), QVariant(emoji), QVariant(QStringLiteral("B")),
                   QVariant(QString()), QVariant(QStringLiteral("b"))},
                  {QStringLiteral("/5"), QStringLiteral("B/4"), QStringLiteral("b/2"), QStringLiteral("b/6"),
                   emoji + QStringLiteral("/3"), halfwidth + QStringLiteral("/1")}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return testfiles::caseName(info.param.title); });

// An empty `QString` in a `QVariant` is stored as a text of length 0, while an invalid `QVariant`
// is stored as absent. Both read back as an empty string, so only `isNull` tells them apart. The
// absent key is written second but must be listed first, which shows that the sort distinguishes
// them too.
TEST_F(DatabaseTest, EmptyTextIsAValueAndSortsAfterAbsent)
{
    kvp::CTable* t = openSingle(QStringLiteral("T"),
                                {{QStringLiteral("Key"), FieldType::Text}, {QStringLiteral("N"), FieldType::Int}},
                                {{QVariant(QString()), QVariant(1)}, {QVariant(), QVariant(2)}});
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    t->GetField(0)->GetAllRecords(list, false);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(KVPDBRecord(t, list.GetItem(0)).isNull(1));
    EXPECT_FALSE(KVPDBRecord(t, list.GetItem(1)).isNull(1));
}

// Text identifiers sort by their stored text, a leading U+FEFF included (it sorts after
// every Latin letter, so dropping it would put "\ufeffa" first).
TEST_F(DatabaseTest, IdentifierOrderCountsALeadingByteOrderMark)
{
    // The code unit FEFF is greater than that of z (007A), so the expected order is m, z, marked
    // text.
    const QString marked = QString(QChar(0xfeff)) + QStringLiteral("a");
    kvp::CTable* t = openSingle(QStringLiteral("T"),
                                {{QStringLiteral("Key"), FieldType::Text}, {QStringLiteral("N"), FieldType::Int}},
                                {{QVariant(QStringLiteral("z")), QVariant(1)},
                                 {QVariant(marked), QVariant(2)},
                                 {QVariant(QStringLiteral("m")), QVariant(3)}});
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    t->GetField(0)->GetAllRecords(list, false);
    QStringList keys;
    for (int i = 0; i < list.GetCount(); ++i)
        keys << KVPDBRecord(t, list.GetItem(i)).getGString(1);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("m"), QStringLiteral("z"), marked}));
}

// One stored value together with what each getter must make of it. A getter that does not fit the
// type gives an empty or zero result instead of an error, so each case states all four results.
struct ValueCase {
    const char* title;
    FieldType type;
    QVariant stored;
    QString text;     // getGString
    int integer;      // getInteger
    qint64 integer64; // getInt64
    int streamLength; // getStream().UsedLen()
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.title;
}

class ValueReadTest : public DatabaseTest, public ::testing::WithParamInterface<ValueCase> {};

// Reads the one record through the getters by column and by name, which must agree, and then asks
// for columns and names that do not exist.
TEST_P(ValueReadTest, EveryReaderGivesItsDocumentedResult)
{
    const ValueCase& c = GetParam();
    kvp::CTable* t = openSingle(QStringLiteral("T"), {{QStringLiteral("V"), c.type}}, {{c.stored}});
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    t->GetAllRecords(list);
    KVPDBRecord r(t, list.GetItem(0));
    ASSERT_TRUE(r.IsValid());
    EXPECT_EQ(r.getGString(1), c.text);
    EXPECT_EQ(r.getGString(QStringLiteral("V")), c.text);
    // The length is compared with the number of UTF-16 code units, so a byte-order mark counts as
    // 1 although it takes 3 bytes in UTF-8.
    EXPECT_EQ(r.getCString(QStringLiteral("V")).Length(), c.text.size());
    EXPECT_EQ(r.getInteger(1), c.integer);
    EXPECT_EQ(r.getInt64(1), c.integer64);
    EXPECT_EQ(r.getStream(1).UsedLen(), static_cast<std::size_t>(c.streamLength));
    EXPECT_EQ(r.getStream(QStringLiteral("V")).UsedLen(), static_cast<std::size_t>(c.streamLength));
    // Columns outside the table and unknown names read as absent.
    for (int column : {0, 2, -1}) {
        // The table has one column, numbered 1. So 0 is just below the range, 2 just above it and
        // -1 negative, and each must read as absent without reaching another column.
        EXPECT_EQ(r.getGString(column), QString());
        EXPECT_EQ(r.getInteger(column), 0);
        EXPECT_EQ(r.getStream(column).UsedLen(), 0u);
        EXPECT_TRUE(r.isNull(column));
    }
    EXPECT_EQ(r.getGString(QStringLiteral("Missing")), QString());
    EXPECT_EQ(r.getCString(QStringLiteral("Missing")).Length(), 0);
}

// Conversion is deliberately narrow. Integers read as text, but text and reals do not read as
// integers: "12" and 4.0 both give 0. For int64, `getInteger` keeps the low half: 0x100000005 is
// 4294967301 as text and 5 as an int. The encoder's int takes 5 bytes in a stream, hence the
// length of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueReadTest,
    ::testing::Values(
        ValueCase{"int", FieldType::Int, QVariant(-42), QStringLiteral("-42"), -42, -42, 0},
        ValueCase{"int64 keeps low 32 bits", FieldType::Int64, QVariant(qint64(0x100000005LL)),
                  QStringLiteral("4294967301"), 5, 0x100000005LL, 0},
        ValueCase{"real 1.5", FieldType::Real, QVariant(1.5), QStringLiteral("1.5"), 0, 0, 0},
        ValueCase{"real 4 without a point", FieldType::Real, QVariant(4.0), QStringLiteral("4"), 0, 0, 0},
        ValueCase{"real 0.1 shortest", FieldType::Real, QVariant(0.1), QStringLiteral("0.1"), 0, 0, 0},
        ValueCase{"real large", FieldType::Real, QVariant(1e21), QStringLiteral("1e+21"), 0, 0, 0},
        ValueCase{"text is not parsed as a number", FieldType::Text, QVariant(QStringLiteral("12")),
                  QStringLiteral("12"), 0, 0, 0},
        ValueCase{"a leading byte-order mark is part of the text", FieldType::Text,
                  QVariant(QString(QChar(0xfeff)) + QStringLiteral("Wall")),
                  QString(QChar(0xfeff)) + QStringLiteral("Wall"), 0, 0, 0},
        ValueCase{"two leading marks and one inside", FieldType::Text,
                  QVariant(QString(2, QChar(0xfeff)) + QStringLiteral("a") + QChar(0xfeff) + QStringLiteral("b")),
                  QString(2, QChar(0xfeff)) + QStringLiteral("a") + QChar(0xfeff) + QStringLiteral("b"), 0, 0, 0},
        ValueCase{"only a mark", FieldType::Text, QVariant(QString(QChar(0xfeff))), QString(QChar(0xfeff)), 0, 0, 0},
        ValueCase{"absent", FieldType::Int, QVariant(), QString(), 0, 0, 0},
        ValueCase{"stream is no text or number", FieldType::Stream, QVariant(StreamEncoder().writeInt(7).bytes()),
                  QString(), 0, 0, 5},
        ValueCase{"empty stream holds no stream", FieldType::Stream, QVariant(QByteArray()), QString(), 0, 0, 0}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return testfiles::caseName(info.param.title); });

// A real read as text must give the identical double when parsed again, and the text must be no
// longer than needed for that.
TEST_F(DatabaseTest, RealsReadBackExactlyFromTheirText)
{
    // The values include sums, quotients and products whose binary results have no short decimal
    // form, next to 21.312, which has one, and a very small and a large number for the exponent
    // and the digits before the point.
    const std::vector<double> values{0.1 + 0.2, 1.0 / 3.0, 21.312, 4 * 0.888 * 2 * 3, -2.5e-300, 123456789.125};
    std::vector<std::vector<QVariant>> records;
    for (double v : values)
        records.push_back({QVariant(v)});
    kvp::CTable* t = openSingle(QStringLiteral("T"), {{QStringLiteral("V"), FieldType::Real}}, records);
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    t->GetAllRecords(list);
    for (int i = 0; i < list.GetCount(); ++i) {
        const QString text = KVPDBRecord(t, list.GetItem(i)).getGString(1);
        // Compared for exact equality, not within a tolerance, because the text must identify the
        // double. The table's listing keeps insertion order, so record i belongs to `values[i]`.
        EXPECT_EQ(text.toDouble(), values[static_cast<std::size_t>(i)]) << text.toStdString();
        // Shortest: one digit fewer would no longer read back.
        EXPECT_LE(text.size(), QString::number(values[static_cast<std::size_t>(i)], 'g', 17).size());
    }
    // These two pin both ends: 21.312 must come out as it was typed, without trailing rounding
    // digits, while 0.1 + 0.2 needs all 17 significant digits to differ from 0.3.
    EXPECT_EQ(KVPDBRecord(t, list.GetItem(2)).getGString(1), QStringLiteral("21.312"));
    EXPECT_EQ(KVPDBRecord(t, list.GetItem(0)).getGString(1), QStringLiteral("0.30000000000000004"));
}

// The folder and the file name hold Chinese characters, an umlaut, a space and braces, so a step
// that passes the path through a narrower encoding or treats braces as placeholders would miss the
// file.
TEST_F(DatabaseTest, OpensAtAPathOutsideAscii)
{
    const QString folder = path(QString::fromUtf8("临时 {ü}"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QString::fromUtf8("/工程.KDB");
    kvp::KdbWriter w;
    ASSERT_TRUE(w.create(file)) << w.error().toStdString();
    ASSERT_TRUE(w.addTable(QStringLiteral("Region"), {{QStringLiteral("ID"), FieldType::Int}}));
    ASSERT_TRUE(w.finish());
    EXPECT_NE(openTable(file, QStringLiteral("Region")), nullptr);
    // The log path is derived from the same name and must reach the file system unharmed as well;
    // the log beside the database proves it.
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".log")));
}

// Takes a reference to one stream, then reads another from the same record before using the first.
// The first must still show its own 5 bytes (one int) and not the 4 bytes of the second (two bools
// of 2 bytes each).
TEST_F(DatabaseTest, StreamReferencesStayValidForTheRecord)
{
    kvp::CTable* t = openSingle(QStringLiteral("T"),
                                {{QStringLiteral("A"), FieldType::Stream}, {QStringLiteral("B"), FieldType::Stream}},
                                {{QVariant(StreamEncoder().writeInt(1).bytes()),
                                  QVariant(StreamEncoder().writeBool(true).writeBool(false).bytes())}});
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    t->GetAllRecords(list);
    KVPDBRecord r(t, list.GetItem(0));
    const kvp::CStream& a = r.getStream(1);
    const kvp::CStream& b = r.getStream(QStringLiteral("B"));
    EXPECT_EQ(a.UsedLen(), 5u);
    EXPECT_EQ(b.UsedLen(), 4u);
    EXPECT_EQ(a.Length(), a.UsedLen());
}

// Records hand their row buffers back to the table for the next record: a copy or a moved
// record has values of its own, which the next records read into the buffers given back
// leave alone, also once the database is closed.
TEST_F(DatabaseTest, CopiedAndMovedRecordsKeepTheirValues)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back({QVariant(QStringLiteral("name %1").arg(i)), QVariant(StreamEncoder().writeInt(i).bytes())});
    kvp::CTable* t = openSingle(
        QStringLiteral("T"), {{QStringLiteral("N"), FieldType::Text}, {QStringLiteral("S"), FieldType::Stream}}, rows);
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    t->GetAllRecords(list);
    // Decodes the number from the stream's bytes rather than checking its length: the four streams
    // are equally long, so only the content shows whether a record now points at another row's
    // buffer.
    auto streamInt = [](const KVPDBRecord& r) {
        const kvp::CStream& s = r.getStream(2);
        OvMemStream ms(false, s.Buffer(), s.UsedLen());
        OvDbArchiveImpl ar(&ms);
        return ar.ReadInt();
    };

    // Held by pointer so that it can be destroyed in the middle of the test, while its copy lives
    // on.
    std::unique_ptr<KVPDBRecord> first(new KVPDBRecord(t, list.GetItem(0)));
    const KVPDBRecord copy(*first);
    // Gives the row buffers of the first record back to the table, ready for the reads that
    // follow. A copy that merely shared them would change with those reads.
    first.reset();
    KVPDBRecord moved(KVPDBRecord(t, list.GetItem(1)));
    // Starts with row 3, so the assignment has to replace values already held; afterwards it must
    // read as row 1.
    KVPDBRecord assigned(t, list.GetItem(2));
    assigned = copy;
    {
        // Reads one more row while the copies exist and checks it, to make sure that reused
        // buffers are filled properly and not only left alone.
        const KVPDBRecord later(t, list.GetItem(3));
        EXPECT_EQ(later.getGString(1), QStringLiteral("name 4"));
    }
    // From here `t` points to nothing. The records are read and later destroyed after their table
    // is gone, so neither may depend on it.
    db.reset();
    EXPECT_EQ(copy.getGString(1), QStringLiteral("name 1"));
    EXPECT_EQ(streamInt(copy), 1);
    EXPECT_EQ(moved.getGString(1), QStringLiteral("name 2"));
    EXPECT_EQ(streamInt(moved), 2);
    EXPECT_EQ(assigned.getGString(1), QStringLiteral("name 1"));
    EXPECT_EQ(streamInt(assigned), 1);
}

// Tries the null address, one beyond the only row and the one with all bits set, then a record
// without a table. Each must be an invalid record that still answers its getters with empty
// values.
TEST_F(DatabaseTest, RecordOfUnknownOrNullAddressIsEmpty)
{
    kvp::CTable* t = openSingle(QStringLiteral("T"), {{QStringLiteral("V"), FieldType::Int}}, {{QVariant(9)}});
    ASSERT_NE(t, nullptr);
    for (kvp::FileAddress address : {kvp::FileAddress(0), kvp::FileAddress(999), ~kvp::FileAddress(0)}) {
        KVPDBRecord r(t, address);
        EXPECT_FALSE(r.IsValid());
        EXPECT_EQ(r.getInteger(1), 0);
    }
    KVPDBRecord none(nullptr, 1);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.getGString(QStringLiteral("V")), QString());
}

// Declared ahead because the read order test below needs it; the definition stands with the cases
// for refused files.
void sqlOn(const QString& file, const char* sql);

// Orders in which a service may ask for the records of a table; each gives the addresses
// to read from the table's listing (addresses 1..60 with gaps) and the values expected.
struct ReadOrderCase {
    const char* title;
    // A function rather than a fixed list, because the addresses that exist are known only once
    // the file has been written, thinned out and listed.
    std::function<std::vector<kvp::FileAddress>(const std::vector<kvp::FileAddress>& listed)> order;
};

void PrintTo(const ReadOrderCase& c, std::ostream* os)
{
    *os << c.title;
}

class ReadOrderTest : public DatabaseTest, public ::testing::WithParamInterface<ReadOrderCase> {};

// Every record gives the values of its own row whatever was read before it, and keeps them
// while later reads move on; an address without a row gives an invalid record.
TEST_P(ReadOrderTest, EveryRecordGivesItsOwnRow)
{
    const QString file = path(QStringLiteral("order.KDB"));
    {
        // The block ends the writer's life before `sqlOn` opens the same file through a connection
        // of its own to delete rows.
        kvp::KdbWriter w;
        int t = 0, u = 0;
        ASSERT_TRUE(w.create(file));
        ASSERT_TRUE(w.addTable(QStringLiteral("T"),
                               {{QStringLiteral("N"), FieldType::Int},
                                {QStringLiteral("S"), FieldType::Stream},
                                {QStringLiteral("X"), FieldType::Text}},
                               &t));
        ASSERT_TRUE(w.addTable(QStringLiteral("U"), {{QStringLiteral("N"), FieldType::Int}}, &u));
        for (int n = 1; n <= 60; ++n)
            ASSERT_TRUE(w.addRecord(t, {QVariant(n), QVariant(StreamEncoder().writeInt(n * 10).bytes()),
                                        QVariant(QStringLiteral("row %1").arg(n))}));
        // The second table holds negative numbers at addresses 1 to 5, so a record read from the
        // wrong table shows at once by its sign.
        for (int n = 1; n <= 5; ++n)
            ASSERT_TRUE(w.addRecord(u, {QVariant(-n)}));
        ASSERT_TRUE(w.finish());
    }
    // Gaps: single rows, and a run longer than a few rows.
    sqlOn(file, "DELETE FROM kvp_t1 WHERE c1 % 7 = 3 OR c1 BETWEEN 30 AND 44");
    kvp::CTable* t = openTable(file, QStringLiteral("T"));
    ASSERT_NE(t, nullptr);
    kvp::CTable* u = db->GetTable(QStringLiteral("U"));
    ASSERT_NE(u, nullptr);
    kvp::CFileAddressList list;
    ASSERT_TRUE(t->GetAllRecords(list));
    std::vector<kvp::FileAddress> listed;
    for (int i = 0; i < list.GetCount(); ++i)
        listed.push_back(list.GetItem(i));
    ASSERT_EQ(listed.size(), 60u - 9u - 15u + 2u); // 3, 10, ..., 59 and 30 to 44 deleted; 31 and 38 are in both

    const std::vector<kvp::FileAddress> addresses = GetParam().order(listed);
    // Keeps every record alive until the checks, so no row buffer is given back during the reads
    // and each record has to hold its values while others are read.
    std::vector<std::unique_ptr<KVPDBRecord>> kept;
    for (kvp::FileAddress a : addresses) {
        kept.push_back(std::make_unique<KVPDBRecord>(t, a));
        // Reads of another table and listings in between leave this table's reads alone.
        if (a % 4 == 0) {
            // The address 1 + a % 5 lies between 1 and 5 for any a, so the row exists. For a = 8
            // it is 4, and the value must be -4.
            EXPECT_EQ(KVPDBRecord(u, 1 + a % 5).getInteger(1), -int(1 + a % 5));
            EXPECT_EQ(t->RecordCount(), int(listed.size()));
        }
    }
    // Checking starts only after the last read. Done inside the first loop, it would miss values
    // overwritten by later reads.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const kvp::FileAddress a = addresses[i];
        const KVPDBRecord& r = *kept[i];
        SCOPED_TRACE(testing::Message() << "address " << a << " at read " << i);
        // Decides from the listing, not from the record, whether the address has a row, so that
        // records wrongly valid and wrongly invalid are both caught.
        const bool exists = std::find(listed.begin(), listed.end(), a) != listed.end();
        ASSERT_EQ(r.IsValid(), exists);
        if (!exists) {
            EXPECT_EQ(r.getInteger(1), 0);
            EXPECT_EQ(r.getStream(2).UsedLen(), 0u);
            continue;
        }
        EXPECT_EQ(r.getInteger(QStringLiteral("N")), int(a)); // rows were written with N = address
        const kvp::CStream& s = r.getStream(2);
        OvMemStream bytes(false, s.Buffer(), s.UsedLen());
        OvDbArchiveImpl archive(bytes);
        // The stream holds ten times the address, so it cannot be mistaken for the int column. It
        // must belong to the same row as the other two values.
        EXPECT_EQ(QTXStreamOp::readIntFromStream(archive), int(a) * 10);
        EXPECT_EQ(r.getGString(3), QStringLiteral("row %1").arg(a));
    }
}

// The orders mix steps of one, backward steps, repeats, gaps and jumps, so a table that reads
// ahead or continues from its last position is tested where that position does not fit the next
// request.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOrderTest,
    ::testing::Values(ReadOrderCase{"listing order", [](const auto& l) { return l; }},
                      ReadOrderCase{"reverse",
                                    [](const auto& l) { return std::vector<kvp::FileAddress>(l.rbegin(), l.rend()); }},
                      ReadOrderCase{"scattered",
                                    [](const auto& l) {
                                        // Steps through the 38 listed addresses by 17, giving the
                                        // indexes 0, 17, 34, 13 and so on. As 17 and 38 share no
                                        // factor, each address comes up exactly once; a listing
                                        // whose length is a multiple of 17 would repeat some and
                                        // skip others.
                                        std::vector<kvp::FileAddress> out;
                                        for (std::size_t i = 0; i < l.size(); ++i)
                                            out.push_back(l[(i * 17) % l.size()]);
                                        return out;
                                    }},
                      ReadOrderCase{"each twice",
                                    [](const auto& l) {
                                        // Asks for the same address twice in a row while the first
                                        // record is still held, so both must have the full values.
                                        std::vector<kvp::FileAddress> out;
                                        for (kvp::FileAddress a : l)
                                            out.insert(out.end(), {a, a});
                                        return out;
                                    }},
                      ReadOrderCase{"every address up to beyond the last, gaps included",
                                    [](const auto&) {
                                        // Runs from the null address 0 through the deleted rows to
                                        // 61 to 64, which lie beyond the last row. A read
                                        // following a gap must not return the next existing row in
                                        // place of the missing one.
                                        std::vector<kvp::FileAddress> out;
                                        for (kvp::FileAddress a = 0; a <= 64; ++a)
                                            out.push_back(a);
                                        return out;
                                    }},
                      ReadOrderCase{"long jumps forward and back",
                                    [](const auto&) {
                                        // 29 and 46 are the rows on either side of the longest
                                        // gap, 61 is beyond the end, and the list returns to 60
                                        // and 1 after having read elsewhere.
                                        return std::vector<kvp::FileAddress>{1, 60, 2,  46, 29, 47, 58, 4,
                                                                             5, 6,  28, 27, 60, 61, 1};
                                    }}),
    [](const ::testing::TestParamInfo<ReadOrderCase>& info) { return testfiles::caseName(info.param.title); });

// Each table reads through a connection of its own: tables read on threads of their own at
// the same time give exactly what reading them one after the other gives.
TEST_F(DatabaseTest, TablesReadOnThreadsAtOnceGiveTheirOwnRows)
{
    const QString file = path(QStringLiteral("many.KDB"));
    kvp::KdbWriter writer;
    ASSERT_TRUE(writer.create(file));
    const int tables = 4, rows = 3000;
    for (int t = 0; t < tables; ++t) {
        int index = -1;
        ASSERT_TRUE(writer.addTable(
            QStringLiteral("T%1").arg(t),
            {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("Data"), FieldType::Stream}}, &index));
        // Identifiers descending, so the identifier listing is sorted and not in address order.
        for (int r = 0; r < rows; ++r)
            ASSERT_TRUE(writer.addRecord(
                index, {QVariant(rows - r), QVariant(StreamEncoder().writeInt(t).writeInt(r).bytes())}));
    }
    ASSERT_TRUE(writer.finish());
    ASSERT_NE(openTable(file, QStringLiteral("T0")), nullptr);

    // Gives a table's records in identifier order, each packed into one number from the table
    // number in the stream, the identifier and the row number. It gives an empty list when the
    // table or its listing fails, which the size check further down catches.
    auto readAll = [&](int t) {
        kvp::CTable* table = db->GetTable(QStringLiteral("T%1").arg(t));
        std::vector<qint64> seen;
        kvp::CFileAddressList list;
        if (!table || !table->GetField(0)->GetAllRecords(list, false))
            return seen;
        for (int i = 0; i < list.GetCount(); ++i) {
            const KVPDBRecord record(table, list.GetItem(i));
            const kvp::CStream& stream = record.getStream(2);
            OvMemStream ms(false, stream.Buffer(), stream.UsedLen());
            OvDbArchiveImpl ar(&ms);
            // Read in a statement of its own because the stream holds the table number first and
            // the row number second. Two reads within one expression could run in either order.
            const int owner = ar.ReadInt();
            seen.push_back(qint64(owner) * 1000000 + qint64(record.getInteger(1)) * 1000 + ar.ReadInt() % 1000);
        }
        return seen;
    };
    // Both are sized before the threads start, and each thread assigns only its own element, so
    // the results need no lock.
    std::vector<std::vector<qint64>> alone(tables), together(tables);
    // Reading one table after another on this thread gives the results that the threads are
    // compared with.
    for (int t = 0; t < tables; ++t)
        alone[t] = readAll(t);
    std::vector<std::thread> threads;
    // The table number is captured by value since the loop changes it while threads are already
    // running; the rest is shared by reference and outlives the joins.
    for (int t = 0; t < tables; ++t)
        threads.emplace_back([&, t] { together[t] = readAll(t); });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < tables; ++t) {
        SCOPED_TRACE(t);
        // Must hold before `front()` is called, and it keeps two empty results from passing as
        // equal.
        ASSERT_EQ(alone[t].size(), std::size_t(rows));
        // Identifier 1 was written last, with row number 2999. For table 2 the first value is
        // therefore 2000000 + 1000 + 999 = 2001999, which also proves that the listing was sorted.
        EXPECT_EQ(alone[t].front(), qint64(t) * 1000000 + 1 * 1000 + (rows - 1) % 1000);
        EXPECT_EQ(together[t], alone[t]);
    }
}

// Someone else holding every lock SQLite takes on a file: the bytes from its pending byte
// (1 GiB) through its shared range, exclusively. On Windows another handle of this process
// meets our locks; POSIX locks only meet those of another process, so a child holds them.
class ForeignFileLock {
public:
    // Returns only once the lock is in force or has failed. The result is kept in `m_held`, as a
    // constructor has no return value, so the user has to check `held()` before relying on the
    // lock.
    explicit ForeignFileLock(const QString& file)
    {
#ifdef _WIN32
        // Shares the file for reading, writing and deleting, so that the open itself shuts nobody
        // out and only the byte range lock stands in the way.
        m_handle = CreateFileW(QDir::toNativeSeparators(file).toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // `LockFileEx` takes the start of the range from this structure and its length from the
        // arguments. With the flag to fail at once, a range that is already locked gives false
        // instead of waiting.
        OVERLAPPED at = {};
        at.Offset = kFirstLockByte;
        m_held = m_handle != INVALID_HANDLE_VALUE
                 && LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kLockBytes, 0, &at);
#else
        // Encoded before the fork, since it allocates memory and the child may not do so.
        const QByteArray name = QFile::encodeName(file);
        // Two one-way channels: over `ready` the child reports whether it has the lock, and over
        // `quit` it learns that the parent is done.
        int ready[2], quit[2];
        if (pipe(ready) != 0 || pipe(quit) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            // Only async-signal-safe calls in the child of a threaded process.
            ::close(ready[0]);
            ::close(quit[1]);
            // The child opens the file itself, because the lock has to belong to its own process.
            // It lasts until that process ends.
            const int fd = ::open(name.constData(), O_RDWR);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = kFirstLockByte;
            lock.l_len = kLockBytes;
            // `F_SETLK` does not wait: when the range is taken, or the file could not be opened,
            // the child reports 'n' and the parent sees the lock as not held.
            const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1)
                _exit(1);
            char done;
            // Nothing is ever written to this pipe. The read blocks until the parent closes its
            // end and then returns 0, which ends the loop; an interruption by a signal returns -1
            // with `EINTR` and is simply retried.
            while (read(quit[0], &done, 1) < 0 && errno == EINTR) {
            }
            // Leaves without running destructors or exit handlers, which belong to the parent's
            // copy of the test program.
            _exit(0);
        }
        // The end that is kept open is what keeps the child, and with it the lock, alive.
        m_quit = quit[1];
        ::close(quit[0]);
        ::close(ready[1]);
        char held = 'n';
        // Waits for the child's answer, so the lock is in place before the test goes on. The
        // parent has closed its own writing end by then; otherwise a child that died without
        // answering would leave this read waiting forever. When the fork failed, nothing is read.
        m_held = m_child > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
#endif
    }
    // Releases the lock by closing the handle on Windows and by ending the child elsewhere. -1 or
    // an invalid handle marks what was not obtained and is skipped.
    ~ForeignFileLock()
    {
#ifdef _WIN32
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
#else
        // Has to come before the wait: the child ends only when this pipe closes, so waiting first
        // would block forever. After the wait the lock is certainly gone and no finished process
        // is left behind.
        if (m_quit >= 0)
            ::close(m_quit);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
#endif
    }
    bool held() const
    {
        return m_held;
    }

private:
    static constexpr unsigned kFirstLockByte = 0x40000000;
    // The pending byte and the reserved byte, followed by the 510 bytes of the shared range: 512
    // bytes from 0x40000000 to 0x400001FF. They may lie far beyond the end of the file, since a
    // range can be locked without existing.
    static constexpr unsigned kLockBytes = 2 + 510;
    bool m_held = false;
#ifdef _WIN32
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    pid_t m_child = -1;
    int m_quit = -1;
#endif
};

// Our databases are private copies that nobody writes while they are open: reading takes no
// lock, so locks that someone else holds (on Windows also another connection of ours taking
// its lock at the same instant) never make opening or reading wait or fail.
TEST_F(DatabaseTest, ReadsWhileSomeoneElseHoldsEveryLockOfTheFile)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back({QVariant(i), QVariant(QStringLiteral("r%1").arg(i))});
    ASSERT_NE(openSingle(QStringLiteral("Region"),
                         {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("Name"), FieldType::Text}}, rows),
              nullptr);
    // The database is closed before the lock is taken, so that opening it again, and not just
    // reading, has to succeed against the lock.
    db.reset();
    const QString file = path(QStringLiteral("one.KDB"));
    const ForeignFileLock lock(file);
    // Without this check the test would also pass when nobody holds a lock, and would then prove
    // nothing.
    ASSERT_TRUE(lock.held());

    kvp::CTable* table = openTable(file, QStringLiteral("Region"));
    ASSERT_NE(table, nullptr);
    kvp::CFileAddressList list;
    EXPECT_TRUE(table->GetField(0)->GetAllRecords(list, false));
    ASSERT_EQ(list.GetCount(), 50);
    // The last item in identifier order is ID 49, the row written last, so the listing has been
    // read to its end.
    EXPECT_EQ(KVPDBRecord(table, list.GetItem(49)).getGString(2), QStringLiteral("r49"));
}

// Open checks every page's structure but decodes no row, so damage inside a long value
// (its overflow pages) shows only when that value is read: that read fails cleanly and
// the rest of the table stays readable.
TEST_F(DatabaseTest, DamageMetWhileReadingFailsThatReadOnly)
{
    const QString file = path(QStringLiteral("long.KDB"));
    // Far longer than a page, so most of the value has to be kept in overflow pages, and made of
    // one repeated letter, so that those pages can be recognized in the raw file.
    const QByteArray longValue(60000, 'Q');
    {
        kvp::KdbWriter w;
        int t = 0;
        ASSERT_TRUE(w.create(file));
        ASSERT_TRUE(w.addTable(QStringLiteral("T"),
                               {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("Data"), FieldType::Stream}},
                               &t));
        ASSERT_TRUE(w.addRecord(t, {QVariant(1), QVariant(QByteArray("short"))}));
        ASSERT_TRUE(w.addRecord(t, {QVariant(2), QVariant(longValue)}));
        ASSERT_TRUE(w.addRecord(t, {QVariant(3), QVariant(QByteArray("short too"))}));
        ASSERT_TRUE(w.finish());
    }
    // An overflow page holds the next page's number in its first 4 bytes, then value bytes:
    // point one beyond the end of the file.
    QByteArray bytes = testfiles::readBytes(file);
    // An SQLite file states its page size in bytes 16 and 17 of the header, high byte first: 0x10
    // and 0x00 give 16 * 256 = 4096. The casts keep bytes of 0x80 and above from turning negative
    // where `char` is signed.
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    int damaged = 0;
    // Starts at the second page, as the first begins with the file header, and stops after one
    // damaged page. The 64 letters are looked for behind the page's first 4 bytes, where the
    // number of the next page stands.
    for (int page = pageSize; page + pageSize <= bytes.size() && !damaged; page += pageSize)
        if (bytes.mid(page + 4, 64) == QByteArray(64, 'Q')) {
            // Four bytes of 0xFF make the next page number 4294967295, far more than the file has.
            // The letters themselves stay as they were, so just the chain is broken.
            bytes.replace(page, 4, QByteArray(4, '\xFF'));
            damaged = page;
        }
    // Offset 0 means that no page matched; the test would otherwise go on with an intact file.
    ASSERT_GT(damaged, 0) << "no overflow page found";
    ASSERT_TRUE(testfiles::writeBytes(file, bytes));

    kvp::CTable* t = openTable(file, QStringLiteral("T"));
    ASSERT_NE(t, nullptr);
    kvp::CFileAddressList list;
    ASSERT_TRUE(t->GetAllRecords(list));
    ASSERT_EQ(list.GetCount(), 3);
    // The second round repeats the reads to show that a failed read leaves nothing behind that
    // spoils the next reads, of the same row or of its neighbours.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const KVPDBRecord first(t, list.GetItem(0));
        EXPECT_TRUE(first.IsValid());
        EXPECT_EQ(first.getStream(2).bytes(), QByteArray("short"));
        // The identifier of this row is intact in the file, yet the record as a whole is invalid:
        // it gives 0 for it rather than a half-read row.
        const KVPDBRecord broken(t, list.GetItem(1));
        EXPECT_FALSE(broken.IsValid());
        EXPECT_EQ(broken.getInteger(1), 0);
        EXPECT_EQ(broken.getStream(2).UsedLen(), 0u);
        const KVPDBRecord last(t, list.GetItem(2));
        EXPECT_TRUE(last.IsValid());
        EXPECT_EQ(last.getInteger(1), 3);
    }
    // A listing by the damaged field cannot be made: it fails and lists nothing.
    kvp::CFileAddressList byData;
    // Sorting by this field needs the values themselves and so meets the damage, whereas the
    // table's own listing above did not.
    EXPECT_FALSE(t->GetField(1)->GetAllRecords(byData));
    EXPECT_EQ(byData.GetCount(), 0);
    // The identifier field itself is intact.
    kvp::CFileAddressList byId;
    EXPECT_TRUE(t->GetField(0)->GetAllRecords(byId));
    EXPECT_EQ(byId.GetCount(), 3);
}

// The names carry quotes, a bracket, a semicolon and comment signs, which would end or extend a
// statement if they were pasted into it. They must come back unchanged as plain data.
TEST_F(DatabaseTest, NamesFromOutsideNeverBecomeSql)
{
    const QString table = QStringLiteral("x\"; DROP TABLE kvp_meta; --'");
    const QString field = QStringLiteral("a]\" , c1) --");
    kvp::CTable* t = openSingle(table, {{field, FieldType::Text}, {QStringLiteral("c1"), FieldType::Int}},
                                {{QVariant(QStringLiteral("v")), QVariant(1)}});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), table);
    kvp::CFileAddressList list;
    t->GetAllRecords(list);
    EXPECT_EQ(KVPDBRecord(t, list.GetItem(0)).getGString(field), QStringLiteral("v"));
    // The second field is called c1, the name of the row store's column for the first field.
    // Looking it up must find the field of that name and give 1, not the first field's "v".
    EXPECT_EQ(KVPDBRecord(t, list.GetItem(0)).getInteger(QStringLiteral("c1")), 1);
}

// The names are written in an order that is not alphabetical, so a reader that sorts them would be
// noticed. The tables have no rows, and each must still open with a count of 0.
TEST_F(DatabaseTest, TablesKeepCreationOrderAndOpenWritesTheLog)
{
    const QString file = path(QStringLiteral("ProjectData.KDB"));
    kvp::KdbWriter w;
    ASSERT_TRUE(w.create(file));
    for (const char* name : {"VersionInfo", "Region", "Floor"})
        ASSERT_TRUE(w.addTable(QString::fromLatin1(name), {{QStringLiteral("ID"), FieldType::Int}}));
    ASSERT_TRUE(w.finish());
    ASSERT_NE(openTable(file, QStringLiteral("Floor")), nullptr);
    ASSERT_EQ(db->TableCount(), 3);
    EXPECT_EQ(db->GetTableAt(0)->GetName(), QStringLiteral("VersionInfo"));
    EXPECT_EQ(db->GetTableAt(2)->GetName(), QStringLiteral("Floor"));
    EXPECT_EQ(db->GetTableAt(3), nullptr);
    EXPECT_EQ(db->GetTable(QStringLiteral("Region"))->RecordCount(), 0);
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".log")));
    db->Close();
    // After closing, lookups give null instead of a table, and the second close below must do no
    // harm.
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(db->GetTable(QStringLiteral("Floor")), nullptr);
    db->Close();
}

// Files that Open must refuse, each made from a good database by the given damage.
struct RefusedCase {
    const char* title;
    // Gets the path of a good database to start from and the path where the bad one has to appear.
    // A case may ignore the good one, and one case creates nothing at all.
    std::function<void(const QString& good, const QString& target)> make;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.title;
}

class RefusedOpenTest : public DatabaseTest, public ::testing::WithParamInterface<RefusedCase> {};

// Whatever is wrong with the file, a refused open must end in the same state: not open, a reason
// set and no tables to be had.
TEST_P(RefusedOpenTest, OpenReturnsFalseWithoutCrashing)
{
    const QString good = path(QStringLiteral("good.KDB"));
    {
        kvp::KdbWriter w;
        ASSERT_TRUE(w.create(good));
        int t = 0;
        ASSERT_TRUE(w.addTable(QStringLiteral("T"), {{QStringLiteral("V"), FieldType::Text}}, &t));
        // 400 texts of 200 characters make at least 80000 bytes of rows, so the file has many
        // pages, and the cases that damage only its end hit rows rather than the metadata.
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(w.addRecord(t, {QVariant(QString(200, QLatin1Char(static_cast<char>('a' + i % 26))))}));
        ASSERT_TRUE(w.finish());
    }
    const QString target = path(QStringLiteral("bad.KDB"));
    GetParam().make(good, target);
    // A database of its own instead of the fixture's helper, which would record the refused open
    // as a test failure.
    kvp::CDatabase database(&cache, true, false);
    EXPECT_FALSE(
        database.Open(target, target + QStringLiteral(".log"), 0, false, true, nullptr, false, false, nullptr));
    EXPECT_FALSE(database.IsOpen());
    EXPECT_FALSE(database.LastError().isEmpty());
    EXPECT_EQ(database.GetTable(QStringLiteral("T")), nullptr);
    // A log is written only beside a file that exists.
    EXPECT_EQ(QFile::exists(target + QStringLiteral(".log")), QFileInfo(target).isFile());
}

TEST_F(DatabaseTest, EmptyPathOpensNothingAndWritesNoLog)
{
    // The log path of an empty database path is relative: it would land in the current folder.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. The test moves it into the temporary
    // folder, so that a log written by mistake lands there and is found by its relative name.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    kvp::CDatabase database(&cache, true, false);
    const bool opened =
        database.Open(QString(), QStringLiteral(".log"), 0, false, true, nullptr, false, false, nullptr);
    const bool logWritten = QFile::exists(QStringLiteral(".log"));
    // Goes back before the checks, so that the folder is restored whatever they find, and only
    // after looking for the log, whose relative path depends on it.
    QDir::setCurrent(previous);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(logWritten);
}

// Changes a file through a plain SQLite connection, past the writer and its checks. A failing
// `ASSERT_` leaves only this function, so the calling test records the failure but continues.
void sqlOn(const QString& file, const char* sql)
{
    sqlite3* h = nullptr;
    // Creates the file when there is none, which the case of someone else's database uses.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}

// The cases go from no file at all through broken SQLite files to intact ones with the wrong
// content, so each layer of the checks in `Open` has something to refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOpenTest,
    ::testing::Values(RefusedCase{"missing file", [](const QString&, const QString&) {}},
                      RefusedCase{"empty file",
                                  [](const QString&, const QString& t) { testfiles::writeBytes(t, QByteArray()); }},
                      RefusedCase{"text file",
                                  [](const QString&, const QString& t) {
                                      // 2300 bytes, longer than the 100-byte header of an SQLite
                                      // file, so it has to be refused for its content and not for
                                      // being too short.
                                      testfiles::writeBytes(t, QByteArray("this is not a database\n").repeated(100));
                                  }},
                      RefusedCase{"a folder", [](const QString&, const QString& t) { QDir().mkpath(t); }},
                      RefusedCase{"SQLite header only",
                                  [](const QString& g, const QString& t) {
                                      // Exactly the 100 bytes of the file header: it looks right
                                      // at the start, but no page is complete.
                                      testfiles::writeBytes(t, testfiles::readBytes(g).left(100));
                                  }},
                      RefusedCase{"truncated to half",
                                  [](const QString& g, const QString& t) {
                                      const QByteArray b = testfiles::readBytes(g);
                                      testfiles::writeBytes(t, b.left(b.size() / 2));
                                  }},
                      RefusedCase{"pages overwritten",
                                  [](const QString& g, const QString& t) {
                                      QByteArray b = testfiles::readBytes(g);
                                      // Leaves the first 4096 bytes alone, so the file still
                                      // begins as a proper database and the damage shows only
                                      // further in.
                                      for (int i = 4096; i < b.size(); i += 7)
                                          b[i] = static_cast<char>(0xA5);
                                      testfiles::writeBytes(t, b);
                                  }},
                      // The metadata pages come first; these damage only rows, which a check of the
                      // metadata alone would miss.
                      RefusedCase{"last page cut off",
                                  [](const QString& g, const QString& t) {
                                      const QByteArray b = testfiles::readBytes(g);
                                      testfiles::writeBytes(t, b.left(b.size() - 4096));
                                  }},
                      RefusedCase{"row pages overwritten",
                                  [](const QString& g, const QString& t) {
                                      QByteArray b = testfiles::readBytes(g);
                                      // Begins at three quarters of the file: with 100000 bytes,
                                      // at 75000. Everything before that stays intact.
                                      for (int i = b.size() * 3 / 4; i < b.size(); i += 5)
                                          b[i] = static_cast<char>(0x5A);
                                      testfiles::writeBytes(t, b);
                                  }},
                      RefusedCase{"SQLite database of someone else",
                                  [](const QString&, const QString& t) {
                                      // A perfectly good SQLite file, even with a table named
                                      // Region, but without the kvp tables that describe a
                                      // database of this kind.
                                      sqlOn(t, "CREATE TABLE Region (ID INTEGER, Description TEXT)");
                                  }},
                      RefusedCase{"unknown field type",
                                  [](const QString& g, const QString& t) {
                                      // The copy stays a sound SQLite file; only the description
                                      // of the fields changes, to a type name that the reader does
                                      // not know.
                                      QFile::copy(g, t);
                                      sqlOn(t, "UPDATE kvp_fields SET type = 'float'");
                                  }},
                      RefusedCase{"rows do not match the fields",
                                  [](const QString& g, const QString& t) {
                                      QFile::copy(g, t);
                                      // Describes a second field for the first table, although its
                                      // row store has a column for one field only.
                                      sqlOn(t, "INSERT INTO kvp_fields VALUES (1, 2, 'W', 'int')");
                                  }},
                      RefusedCase{"row store is a view",
                                  [](const QString& g, const QString& t) {
                                      QFile::copy(g, t);
                                      // The view offers the same column names as the table it
                                      // replaces, so a query on it would work. It must be refused
                                      // because it is not a table.
                                      sqlOn(t, "DROP TABLE kvp_t1; CREATE VIEW kvp_t1 AS SELECT 1 AS rid, 'x' AS c1");
                                  }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return testfiles::caseName(info.param.title); });

struct WriterErrorCase {
    const char* title;
    FieldType type;
    QVariant value;
    // Only a part of the expected error text; the test looks for it inside the whole message.
    const char* message;
};

void PrintTo(const WriterErrorCase& c, std::ostream* os)
{
    *os << c.title;
}

class WriterErrorTest : public DatabaseTest, public ::testing::WithParamInterface<WriterErrorCase> {};

// A value of the wrong type must be refused with a reason when the record is added, instead of
// being stored and read back as something else.
TEST_P(WriterErrorTest, WrongValuesAreRefusedWithAReason)
{
    const WriterErrorCase& c = GetParam();
    kvp::KdbWriter w;
    ASSERT_TRUE(w.create(path(QStringLiteral("w.KDB"))));
    int t = 0;
    ASSERT_TRUE(w.addTable(QStringLiteral("T"), {{QStringLiteral("V"), c.type}}, &t));
    EXPECT_FALSE(w.addRecord(t, {c.value}));
    EXPECT_TRUE(w.error().contains(QString::fromLatin1(c.message))) << w.error().toStdString();
}

// `QVariant` could convert several of these values, such as the text "1" to an int, but the writer
// must not let it. The first case is 2147483648, one more than the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterErrorTest,
    ::testing::Values(
        WriterErrorCase{"int too large", FieldType::Int, QVariant(qint64(1) << 31), "32-bit"},
        WriterErrorCase{"text for int", FieldType::Int, QVariant(QStringLiteral("1")), "expected an int"},
        WriterErrorCase{"real for int64", FieldType::Int64, QVariant(1.5), "expected an int64"},
        WriterErrorCase{"text for real", FieldType::Real, QVariant(QStringLiteral("1")), "expected a real"},
        WriterErrorCase{"int for text", FieldType::Text, QVariant(1), "expected a text"},
        WriterErrorCase{"text for stream", FieldType::Stream, QVariant(QStringLiteral("x")), "expected stream bytes"}),
    [](const ::testing::TestParamInfo<WriterErrorCase>& info) { return testfiles::caseName(info.param.title); });

TEST_F(DatabaseTest, WriterRefusesBadTablesAndRecordShapes)
{
    kvp::KdbWriter w;
    ASSERT_TRUE(w.create(path(QStringLiteral("w.KDB"))));
    int t = 0;
    ASSERT_TRUE(w.addTable(QStringLiteral("T"),
                           {{QStringLiteral("A"), FieldType::Int}, {QStringLiteral("B"), FieldType::Int}}, &t));
    // The refused tables are, in turn: a name already in use, an empty name, no fields, and two
    // fields of the same name, which is refused even though their types differ.
    EXPECT_FALSE(w.addTable(QStringLiteral("T"), {{QStringLiteral("A"), FieldType::Int}}));
    EXPECT_FALSE(w.addTable(QString(), {{QStringLiteral("A"), FieldType::Int}}));
    EXPECT_FALSE(w.addTable(QStringLiteral("U"), {}));
    EXPECT_FALSE(w.addTable(QStringLiteral("U"),
                            {{QStringLiteral("A"), FieldType::Int}, {QStringLiteral("A"), FieldType::Text}}));
    // The table has two fields, so one value is too few. The next call has the right number of
    // values, but a table index that `addTable` never gave out.
    EXPECT_FALSE(w.addRecord(t, {QVariant(1)}));
    EXPECT_FALSE(w.addRecord(7, {QVariant(1), QVariant(2)}));
    // A correct record is still accepted after all these refusals, and its absent second value
    // counts towards the number of values. The file can then be finished as usual.
    EXPECT_TRUE(w.addRecord(t, {QVariant(1), QVariant()}));
    EXPECT_TRUE(w.finish());
}

} // namespace
