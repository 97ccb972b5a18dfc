/*
 * Converts between the byte form of a stream and a JSON array with one single-member object per
 * item, the member's key naming the item's type. Encoding checks every value against its type
 * before writing it and reports problems as a text that spells out the path to the item. Decoding
 * reads typed items until the archive is at its end and reports trouble by exception instead. Both
 * directions call themselves for a stream inside a stream, so the JSON nests just as the bytes do.
 */
#include "StreamJson.h"

#include "OvDbArchiveImpl.h"
#include "OvMemStream.h"
#include "StreamEncoder.h"
#include "StreamItemType.h"
#include "StreamReadError.h"

#include <QJsonObject>

#include <cmath>
#include <limits>

namespace kdbtool {

namespace {

// Largest integer a JSON number (an IEEE double) holds exactly.
constexpr double kExactInteger = 9007199254740992.0; // 2^53

QString jsonKind(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a bool");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    // Reached for an undefined value, which is what Qt returns for a member or element that does
    // not exist.
    default: return QStringLiteral("nothing");
    }
}

bool encodeItems(const QJsonArray& items, StreamEncoder& out, const QString& where, QString& error)
{
    for (int i = 0; i < items.size(); ++i) {
        // Items count from 1, and the prefix grows with nesting: the first item inside the second
        // one is "stream item 2, stream item 1".
        const QString at = where + QStringLiteral("stream item ") + QString::number(i + 1);
        const QJsonValue item = items.at(i);
        // With exactly one member the key is unambiguous, so begin() below is both valid and the
        // whole content.
        if (!item.isObject() || item.toObject().size() != 1) {
            error = at + QStringLiteral(": expected an object with exactly one member, got ") + jsonKind(item);
            return false;
        }
        const QJsonObject object = item.toObject();
        const QString key = object.begin().key();
        const QJsonValue value = object.begin().value();
        kvp::StreamItemType type;
        if (!kvp::streamItemTypeFromName(key, type)) {
            error = at + QStringLiteral(": unknown item type \"") + key + QLatin1Char('"');
            return false;
        }
        auto wrong = [&](const QString& expected) {
            error = at + QStringLiteral(" (") + key + QStringLiteral("): expected ") + expected
                    + QStringLiteral(", got ") + jsonKind(value);
            return false;
        };
        const double d = value.toDouble();
        switch (type) {
        case kvp::StreamItemType::Int:
            // The range is tested before the cast, because converting a double that does not fit
            // is undefined in C++. 2147483647 passes; 2147483648 and 1.5 are refused.
            if (!value.isDouble() || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
                || d > std::numeric_limits<qint32>::max())
                return wrong(QStringLiteral("a whole number in the 32-bit range"));
            out.writeInt(static_cast<qint32>(d));
            break;
        case kvp::StreamItemType::Int64:
            // Past 2^53 neighbouring integers share one double, so the number meant can no longer
            // be told. 9007199254740992 still passes, 9007199254740994 does not.
            if (!value.isDouble() || d != std::floor(d) || std::fabs(d) > kExactInteger)
                return wrong(QStringLiteral("a whole number within +-2^53"));
            out.writeInt64(static_cast<qint64>(d));
            break;
        case kvp::StreamItemType::Real:
            // Whole numbers are accepted too, as JSON makes no difference between 3 and 3.0.
            if (!value.isDouble())
                return wrong(QStringLiteral("a number"));
            out.writeReal(d);
            break;
        case kvp::StreamItemType::Bool:
            if (!value.isBool())
                return wrong(QStringLiteral("true or false"));
            out.writeBool(value.toBool());
            break;
        case kvp::StreamItemType::Text:
            if (!value.isString())
                return wrong(QStringLiteral("a text"));
            out.writeText(value.toString());
            break;
        case kvp::StreamItemType::Stream: {
            if (!value.isArray())
                return wrong(QStringLiteral("an array of items"));
            // The inner items get an encoder of their own, and its finished bytes are then written
            // to the outer one as a single item.
            StreamEncoder inner;
            if (!encodeItems(value.toArray(), inner, at + QStringLiteral(", "), error))
                return false;
            out.writeStream(inner.bytes());
            break;
        }
        }
    }
    return true;
}

// Deeper nesting than any real stream has; bounds the recursion on crafted files.
constexpr int kMaxDepth = 64;

QJsonArray decodeItems(const QByteArray& bytes, int depth)
{
    // The outermost stream has depth 0, so depth 64 is still read and 65 throws. KdbDumper catches
    // the exception and adds table, record and field.
    if (depth > kMaxDepth)
        throw StreamReadError("stream read: embedded streams nested deeper than " + std::to_string(kMaxDepth)
                              + " levels");
    OvMemStream stream(false, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    OvDbArchiveImpl archive(stream);
    QJsonArray items;
    while (!archive.AtEnd()) {
        // The type is only looked at here; the matching Read call in the switch then takes the
        // item, and so moves the loop towards its end.
        const kvp::StreamItemType type = archive.PeekType();
        QJsonValue value;
        switch (type) {
        case kvp::StreamItemType::Int: value = archive.ReadInt(); break;
        // Values beyond 2^53 are rounded to the nearest double.
        case kvp::StreamItemType::Int64: value = static_cast<double>(archive.ReadInt64()); break;
        case kvp::StreamItemType::Real: value = archive.ReadReal(); break;
        case kvp::StreamItemType::Bool: value = archive.ReadBool(); break;
        case kvp::StreamItemType::Text: value = archive.ReadText(); break;
        case kvp::StreamItemType::Stream: value = decodeItems(archive.ReadStream(), depth + 1); break;
        }
        QJsonObject item;
        // The same shape that encodeItems expects, with the name from the counterpart of
        // streamItemTypeFromName.
        item.insert(kvp::streamItemTypeName(type), value);
        items.append(item);
    }
    return items;
}

} // namespace

bool StreamJson::encode(const QJsonArray& items, QByteArray& bytes, QString& error)
{
    StreamEncoder out;
    if (!encodeItems(items, out, QString(), error))
        return false;
    // Set only on success, so a failed encoding leaves the caller's bytes as they were.
    bytes = out.bytes();
    return true;
}

QJsonArray StreamJson::decode(const QByteArray& bytes)
{
    return decodeItems(bytes, 0);
}

} // namespace kdbtool
