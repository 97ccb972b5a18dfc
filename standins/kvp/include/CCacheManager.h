#pragma once

namespace kvp {

// Page cache shared by databases. Our databases are read through SQLite, which caches on its
// own, so the sizes are kept for call compatibility only. Ref()/Release() count users; the
// owner still destroys the object with delete, whatever the count.
class CCacheManager {
public:
    CCacheManager(int blockSize, int blockCount, int pageSize, int maxFiles);
    ~CCacheManager();
    CCacheManager(const CCacheManager&) = delete;
    CCacheManager& operator=(const CCacheManager&) = delete;

    void Ref();
    void Release();
    int RefCount() const;

    int BlockSize() const { return m_blockSize; }
    int BlockCount() const { return m_blockCount; }
    int PageSize() const { return m_pageSize; }
    int MaxFiles() const { return m_maxFiles; }

private:
    int m_blockSize;
    int m_blockCount;
    int m_pageSize;
    int m_maxFiles;
    int m_refs = 0;
};

} // namespace kvp
