/*
 * Keeps the cache settings it is given and a plain reference count, which Release() stops at zero
 * without deleting the object.
 */
#include "CCacheManager.h"

namespace kvp {

CCacheManager::CCacheManager(int blockSize, int blockCount, int pageSize, int maxFiles)
    : m_blockSize(blockSize), m_blockCount(blockCount), m_pageSize(pageSize), m_maxFiles(maxFiles)
{}

CCacheManager::~CCacheManager() = default;

void CCacheManager::Ref()
{
    ++m_refs;
}

void CCacheManager::Release()
{
    if (m_refs > 0)
        --m_refs;
}

int CCacheManager::RefCount() const
{
    return m_refs;
}

} // namespace kvp
