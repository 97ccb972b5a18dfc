#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kdbtool {

// Walks a JSON file of any size without holding it: values are found as byte spans, only
// the containers the caller walks are looked into, and only the values the caller asks for
// are parsed (by Qt, so each small value is checked as strictly as a whole document would
// be). Memory stays that of the largest value parsed at once.
class JsonScanner {
public:
    struct Span {
        qint64 begin = 0;
        qint64 end = 0; // one past the value's last byte
        char kind = 0;  // '{', '[', '"', or 'l' for a number or literal
    };

    bool open(const QString& path);
    // The single top-level value, with nothing but white space around it.
    bool root(Span& span);
    // The members of an object, in their order (a key given twice appears twice).
    bool members(const Span& object, std::vector<std::pair<QString, Span>>& members);
    // visit(element) for every element of an array, in order; stops early when visit
    // returns false (the scanner's error then stays as visit left it).
    bool elements(const Span& array, const std::function<bool(const Span&)>& visit);
    bool parse(const Span& span, QJsonValue& value);

    // "not valid JSON at offset N: ..." or why the file could not be read.
    const QString& error() const { return error_; }

private:
    // Inline: the scanner asks for every byte of the file.
    int byteAt(qint64 pos)
    {
        const qint64 i = pos - windowStart_;
        if (i >= 0 && i < window_.size())
            return static_cast<unsigned char>(window_.constData()[i]);
        return refill(pos);
    }
    int refill(qint64 pos);
    qint64 skipSpace(qint64 pos);
    bool valueAt(qint64 pos, Span& span);
    bool fail(qint64 offset, const QString& why);

    QFile file_;
    qint64 size_ = 0;
    QByteArray window_;
    qint64 windowStart_ = 0;
    QString error_;
    // Ends of the large containers met while scanning, by their start: a container inside
    // another is then passed over at once when the caller walks into the outer one.
    QHash<qint64, qint64> ends_;
};

} // namespace kdbtool
