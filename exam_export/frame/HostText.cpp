#include "HostText.h"

#include "AnswerBlocks.h"

#include <QTextCodec>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

const char* handOut(const QByteArray& bytes)
{
    AnswerBlocks& blocks = AnswerBlocks::instance();
    const std::lock_guard<std::mutex> held(blocks.lock());
    return blocks.copy(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// True when codec writes every ASCII character as its own byte, as every code page a
// host runs under does; asked once per codec.
bool writesAsciiAsItIs(QTextCodec* codec)
{
    static std::atomic<std::uintptr_t> asked{0}; // the codec asked last, its answer in bit 0
    const std::uintptr_t known = asked.load(std::memory_order_acquire);
    if ((known & ~std::uintptr_t(1)) == reinterpret_cast<std::uintptr_t>(codec))
        return known & 1;
    // NUL left out: no answer holds one (JSON writes it escaped), and some conversions stop there.
    QByteArray ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii.append(static_cast<char>(c));
    const bool same = codec->fromUnicode(QString::fromLatin1(ascii)) == ascii;
    asked.store(reinterpret_cast<std::uintptr_t>(codec) | (same ? 1 : 0), std::memory_order_release);
    return same;
}

} // namespace

const char* toHostText(const QString& text)
{
    return handOut(text.toLocal8Bit());
}

const char* toHostText(const JsonAnswer& answer)
{
    if (!answer.text)
        return handOut(QByteArray());
    QTextCodec* codec = QTextCodec::codecForLocale();
    const int kUtf8 = 106; // the IANA number of UTF-8
    if (codec && (codec->mibEnum() == kUtf8 || (answer.ascii && writesAsciiAsItIs(codec))))
        return answer.text;
    const QByteArray local = QString::fromUtf8(answer.text, answer.size).toLocal8Bit();
    AnswerBlocks& blocks = AnswerBlocks::instance();
    const std::lock_guard<std::mutex> held(blocks.lock());
    // The UTF-8 answer was laid last: its room goes to the converted one.
    blocks.giveBack(answer.text, static_cast<std::size_t>(answer.size) + 1);
    return blocks.copy(local.constData(), static_cast<std::size_t>(local.size()));
}

QString fromHostText(const char* text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}
