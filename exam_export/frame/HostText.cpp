#include "HostText.h"

#include <QTextCodec>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

// Plain heap memory rather than a Qt object: it must outlive every static and every
// library of the process, and nobody ever frees it. Since nothing is ever freed, texts are
// laid one after the other into large blocks instead of a heap block each: a walk over a
// large project asks for tens of thousands of texts, and a heap that searches its blocks on
// every allocation (as Wine's does) slows down with each one it holds.
const char* handOut(const char* bytes, int size)
{
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    static std::mutex lock;
    static char* next = nullptr;
    static std::size_t left = 0;

    const std::size_t need = static_cast<std::size_t>(size) + 1;
    char* out = nullptr;
    if (need > kBlock / 8) {
        out = new char[need];
    } else {
        const std::lock_guard<std::mutex> alone(lock);
        if (need > left) {
            // The rest of the last block is left unused.
            next = new char[kBlock];
            left = kBlock;
        }
        out = next;
        next += need;
        left -= need;
    }
    std::memcpy(out, bytes, static_cast<std::size_t>(size));
    out[size] = '\0';
    return out;
}

bool isAscii(const QByteArray& bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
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
    const QByteArray local = text.toLocal8Bit();
    return handOut(local.constData(), local.size());
}

const char* toHostText(const QByteArray& utf8)
{
    QTextCodec* codec = QTextCodec::codecForLocale();
    const int kUtf8 = 106; // the IANA number of UTF-8
    if (codec && (codec->mibEnum() == kUtf8 || (isAscii(utf8) && writesAsciiAsItIs(codec))))
        return handOut(utf8.constData(), utf8.size());
    return toHostText(QString::fromUtf8(utf8));
}

QString fromHostText(const char* text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}
