#include "OvDbArchiveImpl.h"
#include "OvMemStream.h"
#include "QTXStreamOp.h"
#include "StreamEncoder.h"
#include "StreamReadError.h"
#include "TestFiles.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Reader = std::function<void(OvDbArchiveImpl&)>;

// Reads one value of the named type and throws away the result, or skips it.
Reader reader(const char* type, bool skip = false)
{
    const std::string t(type);
    return [t, skip](OvDbArchiveImpl& a) {
        kvp::StreamItemType type;
        // ASSERT_TRUE returns from the lambda alone, which it may do because Reader yields void;
        // the test around it goes on.
        ASSERT_TRUE(kvp::streamItemTypeFromName(QString::fromStdString(t), type)) << t;
        if (skip)
            a.SkipValue(type);
        else if (t == "int")
            QTXStreamOp::readIntFromStream(a);
        else if (t == "int64")
            QTXStreamOp::readInt64FromStream(a);
        else if (t == "real")
            QTXStreamOp::readDoubleFromStream(a);
        else if (t == "bool")
            QTXStreamOp::readBoolFromStream(a);
        else if (t == "text")
            QTXStreamOp::readQStringFromStream(a);
        else
            QTXStreamOp::readIOStreamFromStream(a);
    };
}

TEST(StreamTest, ValuesReadBackInOrder)
{
    const QByteArray inner = StreamEncoder().writeText(QStringLiteral("inner")).writeInt(3).bytes();
    // Seven UTF-16 units (3 + 1 + 1 + 2) but eleven bytes in UTF-8 (3 + 3 + 1 + 4), so mixing up
    // the two counts would spoil this value or the ones after it.
    const QString text = QString::fromUtf8("1F \xE5\xB1\x82 \xF0\x9F\x98\x80");
    const QByteArray bytes = StreamEncoder()
                                 .writeInt(-7)
                                 .writeInt(std::numeric_limits<int>::max())
                                 .writeInt64(-5000000000LL)
                                 .writeReal(0.888)
                                 .writeBool(true)
                                 .writeBool(false)
                                 .writeText(text)
                                 .writeText(QString())
                                 .writeStream(inner)
                                 .writeInt(42)
                                 .bytes();
    OvMemStream ms(false, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    OvDbArchiveImpl ar(&ms);
    EXPECT_EQ(QTXStreamOp::readIntFromStream(ar), -7);
    EXPECT_EQ(QTXStreamOp::readIntFromStream(ar), std::numeric_limits<int>::max());
    EXPECT_EQ(QTXStreamOp::readInt64FromStream(ar), -5000000000LL);
    EXPECT_EQ(QTXStreamOp::readDoubleFromStream(ar), 0.888);
    EXPECT_TRUE(QTXStreamOp::readBoolFromStream(ar));
    EXPECT_FALSE(QTXStreamOp::readBoolFromStream(ar));
    EXPECT_EQ(QTXStreamOp::readQStringFromStream(ar), text);
    EXPECT_EQ(QTXStreamOp::readQStringFromStream(ar), QString());
    EXPECT_EQ(QTXStreamOp::readIOStreamFromStream(ar), inner);
    // Comes out right only if the embedded stream before it was consumed to its exact length.
    EXPECT_EQ(QTXStreamOp::readIntFromStream(ar), 42);
    EXPECT_TRUE(ar.AtEnd());
}

// Reading into a kept text gives what a fresh read gives, and never changes a copy taken
// from the text before (the buffer is reused only when nothing else holds it).
TEST(StreamTest, TextReadIntoAKeptTextLeavesEarlierCopiesAlone)
{
    // Lengths go 8, 0, 4, 37, 1 units, so the kept text must both grow and shrink; after the 37, a
    // stale tail behind "x" would show.
    const QStringList texts{QStringLiteral("Formwork"), QString(), QString::fromUtf8("\xE5\xB1\x82 \xF0\x9F\x98\x80"),
                            QStringLiteral("a much longer text than any before it"), QStringLiteral("x")};
    StreamEncoder encoder;
    for (const QString& t : texts)
        encoder.writeText(t);
    encoder.writeInt(1);
    const QByteArray bytes = encoder.bytes();
    OvMemStream ms(false, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    OvDbArchiveImpl ar(&ms);
    QString kept;
    QStringList copies;
    for (const QString& t : texts) {
        ar.ReadText(kept);
        EXPECT_EQ(kept, t);
        // The list entry shares its buffer with kept, so the next ReadText must leave that buffer
        // alone; the comparison with texts after the loop would reveal an overwrite.
        copies << kept;
    }
    EXPECT_EQ(copies, texts);
    EXPECT_THROW(ar.ReadText(kept), StreamReadError); // an int is next
    // The failed read leaves the last text, "x", in place.
    EXPECT_EQ(kept, texts.back());
}

// One stream and the reads made on it; those before the last must succeed. The message is searched
// for as a part of the error text, so it need not be complete.
struct MismatchCase {
    const char* title;
    QByteArray bytes;
    std::vector<const char*> reads; // the last one must fail
    const char* message;
};

// Cases show as their title in test names and messages.
void PrintTo(const MismatchCase& c, std::ostream* os)
{
    *os << c.title;
}

class StreamMismatchTest : public ::testing::TestWithParam<MismatchCase> {};

// Reading and skipping make the same checks: both fail at the same value with the same error.
TEST_P(StreamMismatchTest, WrongOrMissingValueRaisesANamedError)
{
    const MismatchCase& c = GetParam();
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "read");
        OvMemStream ms(true, c.bytes.constData(), static_cast<std::size_t>(c.bytes.size()));
        OvDbArchiveImpl ar(ms);
        // With {"int", "int"} this runs once and leaves the second read to the check below; with a
        // single entry it does nothing.
        for (std::size_t i = 0; i + 1 < c.reads.size(); ++i)
            reader(c.reads[i], skip)(ar);
        const std::size_t before = ar.Offset();
        try {
            reader(c.reads.back(), skip)(ar);
            ADD_FAILURE() << "no error for " << c.title;
        } catch (const std::runtime_error& e) { // what the services' guarded blocks catch
            // The catch takes the base class by reference, so the cast still sees the thrown type
            // and tells StreamReadError from another runtime_error.
            EXPECT_NE(dynamic_cast<const StreamReadError*>(&e), nullptr);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(ar.Offset(), before); // the failing value is not consumed
    }
}

// Takes b by value, so the patched copy leaves the caller's bytes as they were. The index at must
// be one b already has.
QByteArray withByte(QByteArray b, int at, char value)
{
    b[at] = value;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamMismatchTest,
    ::testing::Values(
        MismatchCase{"text read as int",
                     StreamEncoder().writeText(QStringLiteral("x")).bytes(),
                     {"int"},
                     "expected int, found text"},
        MismatchCase{"int read as text", StreamEncoder().writeInt(1).bytes(), {"text"}, "expected text, found int"},
        MismatchCase{"int64 is not int", StreamEncoder().writeInt64(1).bytes(), {"int"}, "expected int, found int64"},
        MismatchCase{"int is not real", StreamEncoder().writeInt(1).bytes(), {"real"}, "expected real, found int"},
        MismatchCase{"bool is not int", StreamEncoder().writeBool(true).bytes(), {"int"}, "expected int, found bool"},
        MismatchCase{"stream read as text",
                     StreamEncoder().writeStream(QByteArray()).bytes(),
                     {"text"},
                     "expected text, found stream"},
        MismatchCase{
            "past the end", StreamEncoder().writeInt(1).bytes(), {"int", "int"}, "expected int, found end of stream"},
        MismatchCase{"empty stream", QByteArray(), {"bool"}, "expected bool, found end of stream"},
        MismatchCase{"truncated int", StreamEncoder().writeInt(1).bytes().left(3), {"int"}, "truncated"},
        MismatchCase{"text longer than the stream",
                     withByte(StreamEncoder().writeText(QStringLiteral("ab")).bytes(), 4, '\x7f'),
                     {"text"},
                     "longer than the stream"},
        MismatchCase{"text count that would wrap",
                     withByte(withByte(StreamEncoder().writeText(QString()).bytes(), 4, '\xff'), 1, '\xff'),
                     {"text"},
                     "longer than the stream"},
        MismatchCase{"embedded stream longer than the stream",
                     withByte(StreamEncoder().writeStream(QByteArray("abc")).bytes(), 1, '\x09'),
                     {"stream"},
                     "longer than the stream"},
        MismatchCase{
            "bad bool byte", withByte(StreamEncoder().writeBool(true).bytes(), 1, '\x07'), {"bool"}, "bool byte"},
        MismatchCase{"unknown tag", QByteArray("\x63\0\0\0\0", 5), {"int"}, "unknown value tag 99"}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) { return testfiles::caseName(info.param.title); });

// Every cut of a valid stream either reads completely (the whole stream) or fails with
// StreamReadError at some value: never a crash, never a read beyond the cut.
TEST(StreamTest, EveryTruncationFailsCleanly)
{
    const QByteArray full = StreamEncoder()
                                .writeInt(1)
                                .writeText(QStringLiteral("name"))
                                .writeReal(2.5)
                                .writeStream(StreamEncoder().writeInt(9).bytes())
                                .writeBool(true)
                                .writeInt64(5)
                                .bytes();
    // Must name the types in the order written above; a swap would throw on the uncut stream too.
    const std::vector<const char*> order{"int", "text", "real", "stream", "bool", "int64"};
    // Runs from 0, where the first value already fails, to full.size(), where nothing may fail. A
    // cut exactly between two values fails as well, because the next read finds no tag.
    for (int cut = 0; cut <= full.size(); ++cut) {
        // A copy of exactly cut bytes, so that a read past it would leave the allocation.
        const QByteArray part(full.constData(), cut);
        for (const bool skip : {false, true}) {
            OvMemStream ms(true, part.constData(), static_cast<std::size_t>(cut));
            OvDbArchiveImpl ar(ms);
            bool failed = false;
            try {
                for (const char* t : order)
                    reader(t, skip)(ar);
            } catch (const StreamReadError&) {
                failed = true;
            }
            EXPECT_EQ(failed, cut < full.size()) << "cut at " << cut << (skip ? ", skipped" : ", read");
        }
    }
}

TEST(StreamTest, NestedStreamIsReadableOnItsOwn)
{
    const QByteArray inner = StreamEncoder().writeText(QStringLiteral("a")).writeInt(2).bytes();
    const QByteArray outer = StreamEncoder().writeStream(inner).writeBool(false).bytes();
    OvMemStream ms(false, outer.constData(), static_cast<std::size_t>(outer.size()));
    OvDbArchiveImpl ar(&ms);
    EXPECT_EQ(ar.PeekType(), kvp::StreamItemType::Stream);
    const QByteArray got = QTXStreamOp::readIOStreamFromStream(ar);
    OvMemStream ims(false, got.constData(), static_cast<std::size_t>(got.size()));
    OvDbArchiveImpl iar(ims);
    EXPECT_EQ(QTXStreamOp::readQStringFromStream(iar), QStringLiteral("a"));
    EXPECT_EQ(QTXStreamOp::readIntFromStream(iar), 2);
    EXPECT_TRUE(iar.AtEnd());
    // The outer archive stands just behind the embedded stream, unmoved by the reads made through
    // iar.
    EXPECT_FALSE(QTXStreamOp::readBoolFromStream(ar));
    // A null stream acts like an empty one: at its end from the start, and a read throws.
    OvDbArchiveImpl none(static_cast<OvMemStream*>(nullptr));
    EXPECT_TRUE(none.AtEnd());
    EXPECT_THROW(QTXStreamOp::readIntFromStream(none), StreamReadError);
}

} // namespace
