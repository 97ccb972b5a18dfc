/*
 * Produces a 7z archive in a single pass: a zeroed place for the start header, the packed content,
 * the header, and at last the real start header written over the zeros. Each add feeds one file
 * through compress and records its size and checksum, and finish builds the header from those
 * records. packed_ and unpacked_ count the bytes on either side of the encoder and must match what
 * was written, because readers locate the header and split the content by them. The first error
 * sticks, and later add and finish calls then return false. finish is called once, after the last
 * add.
 */
#include "SevenZipWriter.h"

#include <QFile>

#ifdef KDBTOOL_HAVE_LZMA
#include <lzma.h>
#endif

namespace kdbtool {

namespace {

// Property ids of the 7z header.
enum : unsigned char {
    kEnd = 0x00,
    kHeader = 0x01,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnPackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCRC = 0x0A,
    kFolder = 0x0B,
    kCodersUnPackSize = 0x0C,
    kNumUnPackStream = 0x0D,
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kName = 0x11,
    kWinAttributes = 0x15,
};

// 6 signature bytes, 2 version bytes, a 4-byte checksum and the 20 bytes it covers (8 + 8 + 4)
// make 32.
constexpr int kSignatureHeaderSize = 32;
// One MiB, used both for reading source files and for the encoder's output buffer.
constexpr qint64 kChunk = qint64(1) << 20;

quint32 crcUpdate(quint32 crc, const char* data, qint64 size)
{
    // The table is filled once, on the first call, by the initialiser of the static below it.
    static quint32 table[256] = {};
    static const bool filled = [] {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return true;
    }();
    (void)filled;
    // Inverting on entry and exit lets calls be chained: the result for A followed by B is
    // crcUpdate(crcUpdate(0, A), B). A file read in chunks therefore gets the same checksum as one
    // held whole, and empty data leaves 0.
    crc = ~crc;
    for (qint64 i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putByte(QByteArray& out, unsigned char b)
{
    out.append(static_cast<char>(b));
}

void putUInt32(QByteArray& out, quint32 v)
{
    // Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        putByte(out, static_cast<unsigned char>(v >> (8 * i)));
}

void putUInt64(QByteArray& out, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        putByte(out, static_cast<unsigned char>(v >> (8 * i)));
}

// 7z's variable-length number: as many leading one bits in the first byte as bytes follow.
void putNumber(QByteArray& out, quint64 value)
{
    // For example 300 (0x12C) does not fit 7 bits, so the first byte gets 0x80; it fits 14, so its
    // high part 1 joins that byte. The output is 81 2C. From 2^56 on the loop runs out at i = 8,
    // and FF is followed by all eight bytes.
    unsigned char first = 0, mask = 0x80;
    int i = 0;
    for (; i < 8; ++i) {
        if (value < (quint64(1) << (7 * (i + 1)))) {
            first |= static_cast<unsigned char>(value >> (8 * i));
            break;
        }
        first |= mask;
        mask >>= 1;
    }
    putByte(out, first);
    // The remaining bytes follow lowest first, while the value's highest bits sit in the first
    // byte.
    for (; i > 0; --i) {
        putByte(out, static_cast<unsigned char>(value));
        value >>= 8;
    }
}

// Bits most significant first, as 7z packs its vectors of flags.
QByteArray bitVector(const std::vector<bool>& bits)
{
    // Rounded up to whole bytes: ten flags take two, flag 0 being 0x80 of the first and flag 9
    // being 0x40 of the second.
    QByteArray out((static_cast<int>(bits.size()) + 7) / 8, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[static_cast<int>(i / 8)] = static_cast<char>(out[static_cast<int>(i / 8)] | (0x80 >> (i % 8)));
    return out;
}

void putProperty(QByteArray& out, unsigned char id, const QByteArray& data)
{
    // The length stands before the data, so the data has to be complete before it is passed in.
    putByte(out, id);
    putNumber(out, static_cast<quint64>(data.size()));
    out.append(data);
}

} // namespace

#ifdef KDBTOOL_HAVE_LZMA
struct SevenZipWriter::Encoder {
    lzma_stream stream = LZMA_STREAM_INIT;
    // The filter chain refers to these options by pointer, so they are kept beside the stream.
    lzma_options_lzma options;
    QByteArray output = QByteArray(int(kChunk), '\0');
    bool ready = false;
};

SevenZipWriter::SevenZipWriter(QFileDevice& out) : out_(out), encoder_(new Encoder)
{
    // Room for the start header, written last when the header's place is known.
    const QByteArray room(kSignatureHeaderSize, '\0');
    write(room.constData(), room.size());
    // A fast preset: projects are large and written often by tests and benchmarks.
    lzma_filter filters[2];
    // A raw encoder writes no container of its own; the 7z header names the coder and carries its
    // properties instead. LZMA_VLI_UNKNOWN ends the filter list.
    filters[0].id = LZMA_FILTER_LZMA2;
    filters[0].options = &encoder_->options;
    filters[1].id = LZMA_VLI_UNKNOWN;
    uint32_t propertiesSize = 0;
    // lzma_lzma_preset returns true on failure, unlike the other two calls, which return LZMA_OK
    // on success.
    if (lzma_lzma_preset(&encoder_->options, 1) || lzma_raw_encoder(&encoder_->stream, filters) != LZMA_OK
        || lzma_properties_size(&propertiesSize, &filters[0]) != LZMA_OK) {
        fail(QStringLiteral("cannot start the LZMA2 encoder"));
        return;
    }
    properties_ = QByteArray(int(propertiesSize), '\0');
    if (lzma_properties_encode(&filters[0], reinterpret_cast<uint8_t*>(properties_.data())) != LZMA_OK) {
        fail(QStringLiteral("cannot start the LZMA2 encoder"));
        return;
    }
    encoder_->ready = true;
}

SevenZipWriter::~SevenZipWriter()
{
    // lzma_end frees what liblzma allocated inside the stream and must run before the struct
    // holding it is deleted.
    lzma_end(&encoder_->stream);
    delete encoder_;
}

bool SevenZipWriter::compress(const char* data, qint64 size, bool finishing)
{
    lzma_stream& z = encoder_->stream;
    z.next_in = reinterpret_cast<const uint8_t*>(data);
    z.avail_in = static_cast<size_t>(size);
    for (;;) {
        z.next_out = reinterpret_cast<uint8_t*>(encoder_->output.data());
        z.avail_out = static_cast<size_t>(encoder_->output.size());
        const lzma_ret ret = lzma_code(&z, finishing ? LZMA_FINISH : LZMA_RUN);
        if (ret != LZMA_OK && ret != LZMA_STREAM_END)
            return fail(QStringLiteral("LZMA2 encoding failed (") + QString::number(int(ret)) + QLatin1Char(')'));
        // What the encoder left free tells how much it wrote: with 1000000 of 1048576 bytes free,
        // 48576 are new. A call may produce nothing, as the encoder holds input back.
        const qint64 produced = encoder_->output.size() - static_cast<qint64>(z.avail_out);
        packed_ += static_cast<quint64>(produced);
        if (produced > 0 && !write(encoder_->output.constData(), produced))
            return false;
        // While feeding, a completely filled output buffer may mean more is waiting, so the loop
        // ends only when the input is used up and room is left. While finishing, only
        // LZMA_STREAM_END says that everything is out.
        if (finishing ? ret == LZMA_STREAM_END : (z.avail_in == 0 && z.avail_out > 0))
            return true;
    }
}
#else
// Without liblzma the content goes into the archive as it is (the Copy coder).
struct SevenZipWriter::Encoder {};

SevenZipWriter::SevenZipWriter(QFileDevice& out) : out_(out), encoder_(new Encoder)
{
    // properties_ stays empty in this build, and finish takes that as the sign to name the Copy
    // coder.
    const QByteArray room(kSignatureHeaderSize, '\0');
    write(room.constData(), room.size());
}

SevenZipWriter::~SevenZipWriter()
{
    delete encoder_;
}

bool SevenZipWriter::compress(const char* data, qint64 size, bool)
{
    packed_ += static_cast<quint64>(size);
    // The finishing call arrives with a null pointer and size 0 and must succeed without writing.
    return size == 0 || write(data, size);
}
#endif

bool SevenZipWriter::fail(const QString& why)
{
    // Keeps the first reason, since later failures tend to follow from it. Returning false lets
    // callers write return fail(...).
    if (error_.isEmpty())
        error_ = why;
    return false;
}

bool SevenZipWriter::write(const char* data, qint64 size)
{
    if (out_.write(data, size) != size)
        return fail(out_.errorString());
    return true;
}

bool SevenZipWriter::add(const QString& name, const QString& sourceFile, const QByteArray& content)
{
    if (!error_.isEmpty())
        return false;
    File file{name, 0, 0};
    if (sourceFile.isEmpty()) {
        // Checksum and size are those of the plain content, before compression.
        file.crc = crcUpdate(0, content.constData(), content.size());
        file.size = static_cast<quint64>(content.size());
        if (!content.isEmpty() && !compress(content.constData(), content.size()))
            return false;
    } else {
        QFile in(sourceFile);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + sourceFile + QStringLiteral(": ") + in.errorString());
        for (;;) {
            const QByteArray chunk = in.read(kChunk);
            // read gives an empty array both at the end and on an error; the check after the loop
            // tells them apart.
            if (chunk.isEmpty())
                break;
            file.crc = crcUpdate(file.crc, chunk.constData(), chunk.size());
            file.size += static_cast<quint64>(chunk.size());
            if (!compress(chunk.constData(), chunk.size()))
                return false;
        }
        if (in.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot read ") + sourceFile + QStringLiteral(": ") + in.errorString());
    }
    unpacked_ += file.size;
    files_.push_back(file);
    return true;
}

bool SevenZipWriter::finish()
{
    if (!error_.isEmpty())
        return false;
    // Flushed before the header is built, because packed_ is final only then. With no content
    // there is no packed stream, and the header leaves out the streams section.
    if (unpacked_ > 0 && !compress(nullptr, 0, true))
        return false;
    QByteArray header;
    if (!files_.empty()) {
        std::vector<const File*> streams;
        std::vector<bool> empty;
        for (const File& f : files_) {
            empty.push_back(f.size == 0);
            // These pointers into files_ stay valid because finish does not change the vector.
            if (f.size > 0)
                streams.push_back(&f);
        }
        putByte(header, kHeader);
        if (!streams.empty()) {
            // One folder with one coder holds every non-empty file's bytes, in order.
            putByte(header, kMainStreamsInfo);
            putByte(header, kPackInfo);
            putNumber(header, 0); // the data starts right after the start header
            putNumber(header, 1);
            putByte(header, kSize);
            putNumber(header, packed_);
            putByte(header, kEnd);
            putByte(header, kUnPackInfo);
            putByte(header, kFolder);
            putNumber(header, 1);
            putByte(header, 0);   // not external
            putNumber(header, 1); // one coder
            if (properties_.isEmpty()) {
                putByte(header, 0x01); // a simple coder with a one-byte id
                putByte(header, 0x00); // Copy
            } else {
                putByte(header, 0x21); // a simple coder with a one-byte id and properties
                putByte(header, 0x21); // LZMA2
                putNumber(header, static_cast<quint64>(properties_.size()));
                header.append(properties_);
            }
            putByte(header, kCodersUnPackSize);
            putNumber(header, unpacked_);
            putByte(header, kEnd);
            putByte(header, kSubStreamsInfo);
            putByte(header, kNumUnPackStream);
            putNumber(header, streams.size());
            // The last size is left out, as a reader gets it from the total: for 5, 7 and 9 bytes,
            // 5 and 7 are written and 21 - 12 gives 9.
            if (streams.size() > 1) {
                putByte(header, kSize);
                for (std::size_t i = 0; i + 1 < streams.size(); ++i)
                    putNumber(header, streams[i]->size);
            }
            putByte(header, kCRC);
            putByte(header, 1); // all defined
            for (const File* f : streams)
                putUInt32(header, f->crc);
            putByte(header, kEnd);
            putByte(header, kEnd);
        }
        putByte(header, kFilesInfo);
        putNumber(header, files_.size());
        // The two vectors differ in length: the first has a bit for every entry, the second only
        // for the empty ones. With five entries, two of them empty, that is five bits and then
        // two.
        if (streams.size() < files_.size()) {
            putProperty(header, kEmptyStream, bitVector(empty));
            // Every entry without a stream is an empty file, none is a folder.
            putProperty(header, kEmptyFile, bitVector(std::vector<bool>(files_.size() - streams.size(), true)));
        }
        QByteArray names;
        putByte(names, 0); // not external
        for (const File& f : files_) {
            // Names are UTF-16, low byte first, each closed by a zero character.
            for (const QChar c : f.name) {
                putByte(names, static_cast<unsigned char>(c.unicode() & 0xFF));
                putByte(names, static_cast<unsigned char>(c.unicode() >> 8));
            }
            putByte(names, 0);
            putByte(names, 0);
        }
        putProperty(header, kName, names);
        // Regular files with the Unix mode 0644 in the high half, as Unix 7z writers mark it.
        QByteArray attributes;
        putByte(attributes, 1); // all defined
        putByte(attributes, 0); // not external
        for (std::size_t i = 0; i < files_.size(); ++i)
            putUInt32(attributes, 0x20u | 0x8000u | (quint32(0100644) << 16));
        putProperty(header, kWinAttributes, attributes);
        putByte(header, kEnd);
        putByte(header, kEnd);
        if (!write(header.constData(), header.size()))
            return false;
    }

    QByteArray start;
    putUInt64(start, files_.empty() ? 0 : packed_); // the header follows the packed data
    putUInt64(start, static_cast<quint64>(header.size()));
    putUInt32(start, crcUpdate(0, header.constData(), header.size()));
    QByteArray signature("7z\xBC\xAF\x27\x1C", 6);
    putByte(signature, 0);
    putByte(signature, 4);
    putUInt32(signature, crcUpdate(0, start.constData(), start.size()));
    signature.append(start);
    // Written last, over the reserved zeros, so a file abandoned earlier does not begin with the
    // 7z signature.
    if (!out_.seek(0))
        return fail(out_.errorString());
    return write(signature.constData(), signature.size());
}

} // namespace kdbtool
