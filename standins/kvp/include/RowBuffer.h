#pragma once

#include "RecordValue.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace kvp {

// The values of one row and the bytes its texts and streams view. A record owns one while
// it lives; its table keeps the last one given back for the next record, so reading a table
// record by record allocates nothing once the first records made room.
class RowBuffer {
public:
    std::vector<RecordValue> values; // index 0 = column 1

    // Room for size bytes, replacing the former ones; the values' views are set afterwards.
    char* setBytes(std::size_t size)
    {
        if (size > m_capacity) {
            m_bytes.reset(new char[size]);
            m_capacity = size;
        }
        m_size = size;
        return m_bytes.get();
    }
    // The values and bytes of other, with the views pointing into this buffer's bytes.
    void copyFrom(const RowBuffer& other);

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

// Where a table's records give their buffers back. Shared by the table and its records, so
// a record may outlive its table; a record may end on another thread than the one that made it.
class RowBufferPool {
public:
    RowBufferPool() = default;
    ~RowBufferPool();
    RowBufferPool(const RowBufferPool&) = delete;
    RowBufferPool& operator=(const RowBufferPool&) = delete;

    // The buffer given back last, or a new one.
    RowBuffer* take();
    // Keeps buffer for the next take(); frees it when one is kept already.
    void give(RowBuffer* buffer);

private:
    std::atomic<RowBuffer*> m_spare{nullptr};
};

} // namespace kvp
