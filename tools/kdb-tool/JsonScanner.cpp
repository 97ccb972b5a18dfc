/*
 * Finds where JSON values begin and end in a file by byte offset, so that a large document can be
 * walked without holding it in memory. valueAt() does the scanning; root(), members() and
 * elements() call it and check the punctuation between values, and parse() has Qt convert a single
 * span. They share a movable window of the file and ends_, the table of long containers already
 * measured. Spans are plain offsets and stay usable when the window moves, but only for the file
 * given to the last open(). The inside of a container is fully checked only once it is walked or
 * parsed.
 */
#include "JsonScanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <vector>

namespace kdbtool {

namespace {
// Bytes read by one refill: 1 MiB.
constexpr qint64 kWindow = qint64(1) << 20;
// Containers at least this long have their end remembered.
constexpr qint64 kRemembered = qint64(1) << 16;
// How deep the starts of containers are tracked; deeper ones are only counted.
constexpr std::size_t kTrackedDepth = 256;

bool isSpace(int c)
{
    // The end mark -1 is no space, so skipSpace() stops at the end of the file.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters a number or one of true, false and null is made of.
bool isLiteral(int c)
{
    // Looser than JSON: "tru" is accepted as one span here and refused by Qt when it is parsed.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-'
           || c == '.';
}
} // namespace

bool JsonScanner::open(const QString& path)
{
    // Remembered ends are offsets into the file opened before and would give wrong spans in a new
    // one.
    ends_.clear();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    size_ = file_.size();
    window_.clear();
    windowStart_ = 0;
    return true;
}

bool JsonScanner::fail(qint64 offset, const QString& why)
{
    error_ = QStringLiteral("not valid JSON at offset ") + QString::number(offset) + QStringLiteral(": ") + why;
    return false;
}

// Moves the window so that it starts at pos and returns the byte there, or -1 at the end of the
// file or when reading fails.
int JsonScanner::refill(qint64 pos)
{
    if (pos < 0 || pos >= size_ || !file_.seek(pos))
        return -1;
    window_ = file_.read(kWindow);
    windowStart_ = pos;
    if (window_.isEmpty())
        return -1;
    // Without the cast, a byte such as 0xFF could come out negative where char is signed and be
    // taken for the end mark.
    return static_cast<unsigned char>(window_.at(0));
}

qint64 JsonScanner::skipSpace(qint64 pos)
{
    while (isSpace(byteAt(pos)))
        ++pos;
    return pos;
}

bool JsonScanner::valueAt(qint64 pos, Span& span)
{
    pos = skipSpace(pos);
    span.begin = pos;
    const int first = byteAt(pos);
    if (first == -1)
        return fail(pos, QStringLiteral("a value is missing"));
    // A literal has no closing mark; it ends before the first byte that cannot belong to one, such
    // as a comma, bracket or space.
    if (isLiteral(first)) {
        span.kind = 'l';
        while (isLiteral(byteAt(pos)))
            ++pos;
        span.end = pos;
        return true;
    }
    if (first != '"' && first != '{' && first != '[')
        return fail(pos, QStringLiteral("unexpected character"));
    span.kind = static_cast<char>(first);
    // A container is scanned once as part of its parent and again when it is walked itself. The
    // remembered end spares long ones the repeated pass at each level of nesting.
    const auto known = ends_.constFind(pos);
    if (known != ends_.constEnd()) {
        span.end = known.value();
        return true;
    }
    // Strings are passed over whole, so brackets inside them do not count.
    std::vector<qint64> opens;
    // With 300 containers open, 256 starts are in opens and 44 are only counted; the first 44
    // closing brackets lower the count before a start is taken off opens.
    qint64 untracked = 0;
    bool inString = false;
    for (;; ++pos) {
        const int c = byteAt(pos);
        if (c == -1)
            return fail(pos,
                        inString ? QStringLiteral("unterminated string") : QStringLiteral("unterminated container"));
        if (inString) {
            if (c == '\\')
                ++pos;
            else if (c == '"')
                inString = false;
            else
                continue;
            // A string that closes with no container open is the value asked for; inside a
            // container the scan goes on.
            if (!inString && opens.empty() && untracked == 0) {
                span.end = pos + 1;
                return true;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (opens.size() < kTrackedDepth)
                opens.push_back(pos);
            else
                ++untracked;
        } else if (c == '}' || c == ']') {
            if (untracked > 0) {
                --untracked;
                continue;
            }
            if (opens.empty())
                return fail(pos, QStringLiteral("unexpected end of a container"));
            const qint64 start = opens.back();
            opens.pop_back();
            // The end lies one past the closing bracket: a container from 100 to a bracket at
            // 65635 is 65536 bytes long and is just remembered.
            if (pos + 1 - start >= kRemembered)
                ends_.insert(start, pos + 1);
            if (opens.empty()) {
                span.end = pos + 1;
                return true;
            }
        }
    }
}

bool JsonScanner::root(Span& span)
{
    if (!valueAt(0, span))
        return false;
    const qint64 after = skipSpace(span.end);
    // Spaces and line breaks may follow the value, nothing else: "{} x" fails at offset 3.
    if (after != size_)
        return fail(after, QStringLiteral("garbage at the end of the document"));
    return true;
}

bool JsonScanner::parse(const Span& span, QJsonValue& value)
{
    // Wrapped in an array, as Qt parses only objects and arrays at the top.
    QByteArray text;
    text.reserve(static_cast<int>(span.end - span.begin) + 2);
    text.append('[');
    const qint64 length = span.end - span.begin;
    // Place of the span relative to the window: with the window at 1000, a span from 1200 to 1210
    // starts at 200 and needs at least 210 bytes in the window.
    const qint64 inWindow = span.begin - windowStart_;
    if (inWindow >= 0 && inWindow + length <= window_.size()) {
        // Mostly the value was just scanned and still lies in the window.
        text.append(window_.constData() + inWindow, static_cast<int>(length));
    } else {
        if (!file_.seek(span.begin))
            return fail(span.begin, file_.errorString());
        text.append(file_.read(length));
        // The window's place in the file is kept; the next byte read seeks again.
        window_.clear();
        windowStart_ = 0;
    }
    text.append(']');
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parsed);
    // Qt counts the added "[" as well, hence the 1 taken off: offset 4 in a span that begins at
    // 500 is reported as 503. qMax() keeps an error at offset 0 from pointing before the span.
    if (parsed.error != QJsonParseError::NoError)
        return fail(span.begin + qMax(0, parsed.offset - 1), parsed.errorString());
    value = document.array().at(0);
    return true;
}

// Lists the members in file order with repeated names kept; which of them counts is left to the
// caller.
bool JsonScanner::members(const Span& object, std::vector<std::pair<QString, Span>>& members)
{
    members.clear();
    qint64 pos = skipSpace(object.begin + 1);
    if (byteAt(pos) == '}')
        return true;
    for (;;) {
        Span key;
        if (!valueAt(pos, key))
            return false;
        if (key.kind != '"')
            return fail(key.begin, QStringLiteral("a member name is missing"));
        QJsonValue name;
        // The name is parsed, not copied, so that escapes in it are resolved before callers
        // compare it.
        if (!parse(key, name))
            return false;
        pos = skipSpace(key.end);
        if (byteAt(pos) != ':')
            return fail(pos, QStringLiteral("a colon is missing"));
        Span value;
        if (!valueAt(pos + 1, value))
            return false;
        members.emplace_back(name.toString(), value);
        pos = skipSpace(value.end);
        const int c = byteAt(pos);
        if (c == '}')
            return true;
        if (c != ',')
            return fail(pos, QStringLiteral("a comma or the end of the object is missing"));
        // After a comma another name must follow, so {"a":1,} fails at the closing brace.
        ++pos;
    }
}

bool JsonScanner::elements(const Span& array, const std::function<bool(const Span&)>& visit)
{
    qint64 pos = skipSpace(array.begin + 1);
    if (byteAt(pos) == ']')
        return true;
    for (;;) {
        Span element;
        if (!valueAt(pos, element))
            return false;
        // A refusal by visit leaves error_ untouched, so the caller has to tell it from a scanning
        // error. visit may use this scanner itself, since the walk resumes from element.end and
        // does not depend on where the window is.
        if (!visit(element))
            return false;
        pos = skipSpace(element.end);
        const int c = byteAt(pos);
        if (c == ']')
            return true;
        if (c != ',')
            return fail(pos, QStringLiteral("a comma or the end of the array is missing"));
        ++pos;
    }
}

} // namespace kdbtool
