#include "TextPool.h"

#include "OvDbArchiveImpl.h"

int TextPool::number(const QString& text)
{
    const auto found = numbers_.constFind(text);
    if (found != numbers_.constEnd())
        return found.value();
    const int next = int(texts_.size());
    // A copy of its own: text is usually a buffer its reader fills again with the next row.
    texts_.push_back(QString(text.constData(), text.size()));
    numbers_.insert(texts_.back(), next);
    return next;
}

QString TextPool::read(OvDbArchiveImpl& archive)
{
    archive.ReadText(next_);
    return intern(next_);
}
