#ifndef QTX_COMPACT_JSON_WRITER_H
#define QTX_COMPACT_JSON_WRITER_H

#include "AnswerBlocks.h"
#include "JsonAnswer.h"
#include "JsonScratch.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <cstring>

// Writes JSON straight into one UTF-8 buffer, byte for byte as Qt 5's document writer
// writes it in compact form, without building QJsonObject trees first: quantity answers
// hold hundreds of thousands of members. The caller gives the members of every object in
// the order Qt keeps them, ascending by key in UTF-16 code units; the writer does not sort.
//
// Values follow Qt's conversions: an int is written exactly; a double is written in
// its shortest round-trip digits, as a plain integer when it is integral and below
// 2^64, otherwise in fixed or exponent form as Qt chooses ("1e-07", "1e+21"); NaN and
// infinities become null. A 64-bit integer becomes a double in a QJsonValue, so callers
// with one pass it as a double.
class CompactJsonWriter {
public:
    CompactJsonWriter() = default;
    // Writes an answer for good, straight where the host will read it (AnswerBlocks, held
    // while the writer lives), and keeps the texts of reals in the scratch.
    explicit CompactJsonWriter(JsonScratch& scratch);
    CompactJsonWriter(const CompactJsonWriter&) = delete;
    CompactJsonWriter& operator=(const CompactJsonWriter&) = delete;

    // Room for this many more bytes, so a large answer is not copied while it grows.
    void reserve(int bytes);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    // The name of the next member; plain ASCII names without characters to escape.
    void key(QLatin1String name);
    // The same for a name the program spells out: its bytes are copied in one go.
    template <int N>
    void key(const char (&name)[N])
    {
        separate();
        char* out = room(N + 2);
        *out++ = '"';
        std::memcpy(out, name, N - 1);
        out += N - 1;
        *out++ = '"';
        *out++ = ':';
        commit(out);
        needComma_ = false;
    }
    // Any name, escaped as a text value is.
    void key(const QString& name);

    void value(const QString& text);
    void value(int number);
    void value(double number);

    // Where the next byte goes: what lies between two positions is one piece of the answer.
    int position() const { return size_; }
    // Writes the bytes from `from` to `to` once more, next: members or elements that were
    // written after what they now follow (a separator included as it was then), after
    // which a separator comes.
    void repeat(int from, int to)
    {
        const int n = to - from;
        char* out = room(n);
        std::memcpy(out, buffer_ + from, static_cast<std::size_t>(n));
        commit(out + n);
        needComma_ = true;
    }

    // Asks the processor to fetch a text that is to be written soon: texts of their own lie
    // anywhere in the heap, and waiting for each one when it is written costs more than
    // writing it.
    static void prefetch(const QString& text) { prefetch(const_cast<QString&>(text).data_ptr()); }
    // The same for whatever else is read soon: records that lie anywhere in the heap.
    static void prefetch(const void* data)
    {
#if defined(__GNUC__)
        __builtin_prefetch(data);
#else
        (void)data;
#endif
    }

    // The UTF-8 text written so far, of a writer without a scratch; it is empty afterwards.
    QByteArray take();
    // The answer written so far, of a writer with a scratch, laid for good.
    JsonAnswer takeAnswer();

private:
    // Room for n more bytes at the end; returns where they go. What is written there
    // counts once commit() is given the end of it.
    char* room(int n)
    {
        if (capacity_ - size_ < n)
            grow(n);
        return buffer_ + size_;
    }
    void commit(const char* end)
    {
        size_ = static_cast<int>(end - buffer_);
    }
    void grow(int n);
    // The comma before a member or an element, unless it is its container's first.
    void separate()
    {
        if (needComma_) {
            *room(1) = ',';
            ++size_;
        }
    }
    void putString(const QString& s);
    void putDouble(double number);
    char* formatDouble(double number, char* out);

    JsonScratch* scratch_ = nullptr;
    AnswerBlocks* blocks_ = nullptr; // with a scratch: where the answer is written
    std::unique_lock<std::mutex> held_;
    QByteArray own_; // without one: sized to its capacity; the first size_ bytes are written
    char* buffer_ = nullptr;
    bool nonAscii_ = false;
    int size_ = 0;
    int capacity_ = 0;
    bool needComma_ = false; // a member or element came last, not an opening or a key
};

#endif
