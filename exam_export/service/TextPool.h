#ifndef QTX_TEXT_POOL_H
#define QTX_TEXT_POOL_H

#include <QHash>
#include <QString>
#include <vector>

class OvDbArchiveImpl;

// Texts that come back row after row (names of types, regions and floors, quantity codes,
// units) kept once, each under a number: every copy handed out shares the pool's, so a
// repeated text costs no allocation, and the answers that write it read one copy.
class TextPool {
public:
    // The number of text, which is added when new.
    int number(const QString& text);
    // The pool's copy of the text with that number.
    const QString& text(int number) const { return texts_[std::size_t(number)]; }
    // The pool's copy of text (added when new).
    QString intern(const QString& text) { return texts_[std::size_t(number(text))]; }
    // The pool's copy of the text value archive reads next (StreamReadError as its read).
    QString read(OvDbArchiveImpl& archive);
    int size() const { return int(texts_.size()); }

private:
    QHash<QString, int> numbers_;
    std::vector<QString> texts_;
    QString next_; // the text read last, its buffer filled again by the next read
};

#endif
