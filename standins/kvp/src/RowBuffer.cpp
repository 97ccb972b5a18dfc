/*
 * Copies rows whose values point into the row's own bytes, and keeps one spare buffer for reuse.
 * The pool's single slot changes hands atomically, so two threads cannot take the same buffer. A
 * buffer taken belongs to the caller until given back, and may still hold its earlier contents.
 */
#include "RowBuffer.h"

#include <cstring>

namespace kvp {

void RowBuffer::copyFrom(const RowBuffer& other)
{
    values = other.values;
    char* mine = setBytes(other.m_size);
    if (other.m_size > 0)
        std::memcpy(mine, other.m_bytes.get(), other.m_size);
    const char* theirs = other.m_bytes.get();
    // The copied values still point into the other row's bytes. Each pointer keeps its offset: a
    // text 5 bytes into theirs ends up 5 bytes into mine.
    for (RecordValue& v : values) {
        if (v.kind == RecordValue::Kind::Text && v.text)
            v.text = mine + (v.text - theirs);
        else if (v.kind == RecordValue::Kind::Blob && v.blob.UsedLen() > 0)
            v.blob = CStream::view(mine + (v.blob.Buffer() - theirs), v.blob.UsedLen());
    }
}

RowBufferPool::~RowBufferPool()
{
    delete m_spare.load();
}

RowBuffer* RowBufferPool::take()
{
    RowBuffer* kept = m_spare.exchange(nullptr);
    return kept ? kept : new RowBuffer();
}

void RowBufferPool::give(RowBuffer* buffer)
{
    RowBuffer* none = nullptr;
    if (!m_spare.compare_exchange_strong(none, buffer))
        delete buffer;
}

} // namespace kvp
