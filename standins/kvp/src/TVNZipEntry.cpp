/*
 * Answers for one archive entry by passing its index to the TVNZipFile. It holds only a pointer,
 * so the file must outlive it, and Release ends the handle's own life.
 */
#include "TVNZipEntry.h"

#include "TVNZipFile.h"

namespace kvp {

TVNZipEntry::TVNZipEntry(TVNZipFile* file, int index) : m_file(file), m_index(index) {}

QString TVNZipEntry::GetName() const
{
    return m_file->info(m_index).name;
}

qint64 TVNZipEntry::GetSize() const
{
    return m_file->info(m_index).declaredSize;
}

bool TVNZipEntry::IsDirectory() const
{
    return m_file->info(m_index).kind == ArchiveEntryInfo::Kind::Directory;
}

void TVNZipEntry::ExtractTo(const QString& filePath)
{
    m_file->extractEntry(m_index, filePath);
}

void TVNZipEntry::Release()
{
    delete this;
}

} // namespace kvp
