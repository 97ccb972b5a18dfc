// The compact writer against Qt's own document writer: for every value the
// bytes must be those of QJsonDocument(object).toJson(QJsonDocument::Compact), since
// hosts compare the answers byte for byte.
#include "CompactJsonWriter.h"
#include "QtJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// The length is passed rather than found, so a NUL inside the text and surrogates without a
// partner reach QString unchanged. n has to equal the number of units in the literal: 3 for a,
// NUL, b.
QString text(const char16_t* units, int n)
{
    return QString(reinterpret_cast<const QChar*>(units), n);
}

// {"k":value} from both writers.
void expectDouble(double d)
{
    // A fresh writer with no scratch is used for each value, so no text kept from an earlier real
    // can stand in for this one.
    CompactJsonWriter w;
    w.beginObject();
    w.key(QLatin1String("k"));
    w.value(d);
    w.endObject();
    const QByteArray expected = qtText(QJsonObject{{QStringLiteral("k"), d}});
    const QByteArray written = w.take();
    // Compared by hand instead of through expectSame, so that a failure also names the real in
    // hexadecimal floating point, which gives its exact bits. The sweep continues after a failure.
    if (written != expected)
        ADD_FAILURE() << "double " << std::hexfloat << d << std::defaultfloat << ": Qt " << expected.constData()
                      << ", writer " << written.constData();
}

TEST(CompactJsonWriterTest, TextsAsKeysAndValuesAreEscapedAsQtEscapesThem)
{
    // The names only label failures. Texts that UTF-8 cannot carry, such as lone or swapped
    // surrogates, are given as UTF-16 units; the others come from escaped UTF-8 bytes, which keeps
    // the source independent of its encoding.
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"empty", QString()},
        {"plain", QStringLiteral("KZ-1")},
        {"quote and backslash", QStringLiteral("a\"b\\c\\\"")},
        {"slash stays", QStringLiteral("1/2")},
        {"named escapes", QStringLiteral("\b\f\n\r\t")},
        {"other control characters", text(u"\u0001\u0007\u000b\u000e\u001b\u001f", 6)},
        {"nul inside", text(u"a\u0000b", 3)},
        {"DEL and C1", text(u"\u007f\u0080\u009f", 3)},
        {"Latin-1 and beyond", QString::fromUtf8("\xc3\xa9\xc3\xbf\xe2\x80\xa8\xef\xbb\xbf")},
        {"Chinese", QString::fromUtf8("\xe4\xb8\x80\xe5\xb1\x82\xe5\x89\xaa\xe5\x8a\x9b\xe5\xa2\x99")},
        {"emoji pair", QString::fromUtf8("\xf0\x9f\x98\x80x\xf0\x9f\x8f\x97")},
        {"noncharacters", text(u"\ufffe\uffff\ufdd0", 3)},
        {"lone high surrogate", text(u"a\xd83d", 2)},
        {"lone low surrogate", text(u"\xde00z", 2)},
        {"pair in the wrong order", text(u"\xde00\xd83d", 2)},
        {"high before a pair", text(u"\xd83d\xd83d\xde00", 3)},
        {"high at the end", text(u"\xd83d\xde00\xd83d", 3)},
        {"place markers", QStringLiteral("%1=%2 %L1 %%")},
        {"fullwidth", QString::fromUtf8("\xef\xbc\xa1\xef\xbc\x91")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompactJsonWriter w;
        w.beginObject();
        // The same text goes in as key and as value, so one case checks both ways through the
        // writer, here by the QString overloads rather than the QLatin1String one.
        w.key(c.value);
        w.value(c.value);
        w.endObject();
        expectSame(qtText(QJsonObject{{c.value, c.value}}), w.take());
    }
    // Every UTF-16 code unit on its own and before a letter.
    for (int u = 0; u < 0x10000; ++u) {
        // The letter after the unit means a surrogate never finds a partner here: 0xD83D is
        // followed by 0x0041 and so stays a lone high one. Real pairs are covered by the cases
        // above.
        const QString s = QString(QChar(u)) + QLatin1Char('A');
        CompactJsonWriter w;
        w.beginObject();
        w.key(QLatin1String("k"));
        w.value(s);
        w.endObject();
        const QByteArray expected = qtText(QJsonObject{{QStringLiteral("k"), s}});
        // The bytes are shown in hexadecimal because many of these units are control characters or
        // have no visible form.
        if (w.take() != expected)
            ADD_FAILURE() << "code unit " << std::hex << u << ": Qt writes " << expected.toHex().constData();
    }
}

TEST(CompactJsonWriterTest, NumbersAreWrittenAsQtWritesThem)
{
    // The smallest int is spelled as -2147483647 - 1 because 2147483648 does not fit an int, so
    // its negation would have a wider type and could not initialise this array without narrowing.
    const int ints[] = {0, 1, -1, 7, 10, 2147483647, -2147483647 - 1, 123456789, -40};
    for (int i : ints) {
        CompactJsonWriter w;
        w.beginObject();
        w.key(QLatin1String("n"));
        w.value(i);
        w.endObject();
        expectSame(qtText(QJsonObject{{QStringLiteral("n"), i}}), w.take());
    }
    const double max = std::numeric_limits<double>::max();
    // The list crowds the places where the written form may change: signed zeros, small and large
    // exponents, subnormals, and the neighbourhoods of 2^53, 2^63 and 2^64. 9007199254740993.0 is
    // not a double of its own; it rounds to 9007199254740992.0. NaN and the infinities have no
    // JSON number, so Qt's substitute is what must be matched.
    const double reals[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            4.0,
                            21.312,
                            0.1 + 0.2,
                            1.0 / 3,
                            2.5,
                            -2.5,
                            1e-4,
                            1.5e-4,
                            1e-5,
                            1e-7,
                            -1.5e-5,
                            1e15,
                            1e16,
                            1e17,
                            1e21,
                            1e22,
                            1e100,
                            1e300,
                            5e-324,
                            2.2250738585072014e-308,
                            max,
                            -max,
                            9007199254740992.0,
                            9007199254740993.0,
                            9007199254740994.0,
                            123456789012345678.0,
                            9.2233720368547758e18,
                            -9.2233720368547758e18,
                            1e19,
                            18446744073709551616.0,
                            1.85e19,
                            2e19,
                            23456789012345678e4,
                            2345678901234567e5,
                            2345678901234567e6,
                            1e20,
                            12345678.9,
                            0.000123,
                            1234000.0,
                            2147483648.0,
                            -2147483649.0,
                            1.25e-310,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double d : reals)
        expectDouble(d);
    // A 64-bit count is a double by the time Qt writes it.
    const qint64 wide[] = {9007199254740993LL, 9223372036854775807LL, -9223372036854775807LL - 1, 1LL << 40};
    // Qt is handed the integer and the writer its conversion to double. For 9007199254740993 the
    // cast gives 9007199254740992, so both sides agree only when Qt makes the same conversion.
    for (qint64 n : wide) {
        CompactJsonWriter w;
        w.beginObject();
        w.key(QLatin1String("n"));
        w.value(static_cast<double>(n));
        w.endObject();
        expectSame(qtText(QJsonObject{{QStringLiteral("n"), n}}), w.take());
    }
}

TEST(CompactJsonWriterTest, SeededSweepOfDoublesMatchesQt)
{
    // The fixed seed makes the raw bits repeat from run to run. The distribution's mapping is left
    // to the standard library, so the scaled values can differ between toolchains.
    std::mt19937_64 rng(20261221);
    std::uniform_real_distribution<double> scale(-30.0, 30.0);
    for (int i = 0; i < 40000; ++i) {
        // Any bit pattern: subnormals, huge values, NaNs.
        const quint64 bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        expectDouble(d);
        // Integral values on both sides of 2^53 and 2^64, where the forms change.
        const double whole = std::floor(std::pow(10.0, std::fabs(scale(rng)) * 0.8) * (1.0 + (rng() % 1000) / 1000.0));
        // The power of ten runs from 0 to 24 (30 x 0.8) and the factor from 1 to 1.999, so whole
        // stays below 2 x 10^24. A scale of -20 gives 10^16 to 2 x 10^16, just past 2^53.
        expectDouble(whole);
        expectDouble(-whole);
        // A few digits at any scale, and quantities as rows carry them.
        expectDouble(static_cast<double>(rng() % 100000) * std::pow(10.0, std::round(scale(rng))));
        expectDouble(static_cast<double>(rng() % 100000000) / 1000.0);
        // Unless the dividend is a multiple of 7, the quotient has no short decimal, so these ask
        // for long digit strings.
        expectDouble(static_cast<double>(rng() % 1000) / 7.0);
    }
    // These exponents cover the powers of two a double can hold, from the smallest subnormal,
    // whose lower neighbour is 0, to 2^1023. At a normal power of two the gap below is generally
    // half the gap above, which is the hard case for shortest digits.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        expectDouble(p);
        expectDouble(std::nextafter(p, 0.0));
        expectDouble(std::nextafter(p, std::numeric_limits<double>::infinity()));
    }
}

// Answer after answer through one scratch, each laid for good where the host reads it: an
// answer that outgrows the room left moves on to a new block, earlier answers stay as they
// were, reals come from the texts kept for them (also when two meet in the same place of the
// scratch), and an answer says whether it is plain ASCII.
TEST(CompactJsonWriterTest, AnswersThroughOneScratchMatchQt)
{
    // Declared outside the loop, since it must outlive the writers that use it one after another.
    // It has 1024 places for reals, while the longest answer alone draws about 30000 random bit
    // patterns, so places are certain to be shared and overwritten.
    JsonScratch scratch;
    std::mt19937_64 rng(5);
    // A JsonAnswer holds only a pointer and a size, so the expected bytes are copied beside it for
    // the comparison after the loop.
    std::vector<std::pair<JsonAnswer, QByteArray>> kept; // written, expected
    for (int answer = 0; answer < 400; ++answer) {
        CompactJsonWriter w(scratch);
        QJsonArray expected;
        w.beginObject();
        w.key(QLatin1String("value"));
        w.beginArray();
        // Long and short answers in turn; one far larger than a block.
        const int n = answer == 100 ? 120000 : answer % 7 == 0 ? 3000 : static_cast<int>(rng() % 20);
        for (int i = 0; i < n; ++i) {
            double d;
            switch (rng() % 4) {
            // Only 17 values are possible, 1.0 to 5.0 in quarters, so kept texts are found again
            // often.
            case 0: d = 0.25 * static_cast<double>(rng() % 17) + 1.0; break; // repeats
            case 1: d = static_cast<double>(rng() % 100000) / 1000.0; break;
            // The minus is applied after the conversion to double, so a draw of 0 gives -0.0.
            case 2: d = -static_cast<double>(rng() % 4000000000ULL); break; // whole, also beyond 32 bits
            default: {
                const quint64 bits = rng();
                std::memcpy(&d, &bits, sizeof d);
            }
            }
            w.value(d);
            expected.append(d);
        }
        // The numbers and the key are plain ASCII, so this name alone decides what the ascii flag
        // must be.
        const bool nonAscii = answer % 3 == 0;
        const QString name = nonAscii ? QString::fromUtf8("\xe5\xa2\x99 Wall") : QStringLiteral("Wall");
        w.value(name);
        expected.append(name);
        w.endArray();
        w.endObject();
        const JsonAnswer written = w.takeAnswer();
        const QByteArray qt = qtText(QJsonObject{{QStringLiteral("value"), expected}});
        // A mismatch ends the test here, before the remaining checks rely on a wrong text or size.
        ASSERT_EQ(QByteArray(written.text, written.size), qt) << "answer " << answer;
        // The terminator lies just past size and is not counted in it.
        EXPECT_EQ(written.text[written.size], '\0');
        EXPECT_EQ(written.ascii, !nonAscii);
        if (answer % 5 == 0)
            kept.emplace_back(written, qt);
    }
    // Read again only after the last answer is written, so a later answer that overwrote an
    // earlier one shows up. Answer 100, the largest, is among the 80 kept.
    for (const auto& k : kept)
        EXPECT_EQ(QByteArray(k.first.text, k.first.size), k.second);
}

TEST(CompactJsonWriterTest, ContainersAreSeparatedAsQtSeparatesThem)
{
    {
        CompactJsonWriter w;
        w.beginObject();
        w.endObject();
        expectSame(qtText(QJsonObject()), w.take());
    }
    {
        CompactJsonWriter w;
        w.beginObject();
        w.key(QLatin1String("value"));
        w.beginArray();
        w.endArray();
        w.endObject();
        expectSame(qtText(QJsonObject{{QStringLiteral("value"), QJsonArray()}}), w.take());
    }
    {
        // Nested containers, empty ones between full ones, keys in Qt's order.
        CompactJsonWriter w;
        // The text to match is {"a":[{},1,[],{"x":"y"}],"b":2.5}: a comma must follow an empty
        // container just as it follows a full one, and none may follow an opening bracket or a
        // key.
        w.beginObject();
        w.key(QLatin1String("a"));
        w.beginArray();
        w.beginObject();
        w.endObject();
        w.value(1);
        w.beginArray();
        w.endArray();
        w.beginObject();
        w.key(QLatin1String("x"));
        w.value(QStringLiteral("y"));
        w.endObject();
        w.endArray();
        w.key(QLatin1String("b"));
        w.value(2.5);
        w.endObject();
        const QJsonObject expected{
            {QStringLiteral("b"), 2.5},
            {QStringLiteral("a"),
             QJsonArray{QJsonObject(), 1, QJsonArray(), QJsonObject{{QStringLiteral("x"), QStringLiteral("y")}}}}};
        // QJsonObject sorts its keys, so listing b first above makes no difference; the writer's
        // calls have to come in sorted order.
        expectSame(qtText(expected), w.take());
    }
}

} // namespace
