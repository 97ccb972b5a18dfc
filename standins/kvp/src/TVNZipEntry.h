#pragma once

#include "ITVNZipEntry.h"

namespace kvp {

class TVNZipFile;

// One entry of a TVNZipFile; a handle that the caller releases.
class TVNZipEntry : public ITVNZipEntry {
public:
    TVNZipEntry(TVNZipFile* file, int index);

    QString GetName() const override;
    qint64 GetSize() const override;
    bool IsDirectory() const override;
    void ExtractTo(const QString& filePath) override;
    void Release() override;

private:
    ~TVNZipEntry() override = default;

    TVNZipFile* m_file;
    int m_index;
};

} // namespace kvp
