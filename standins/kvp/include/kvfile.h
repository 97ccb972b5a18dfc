#pragma once

#include "ITVNZipFile.h"

#include <QString>

// True when path names an existing regular file (not a folder).
bool fileExists(const QString& path);

// path with exactly one trailing separator: trailing "/" or "\" are collapsed to one (the
// first of them is kept); a path without one gets the native separator ("\" on Windows,
// "/" elsewhere). The empty path stays empty.
QString includeTrailingPathDelimiter(const QString& path);

// True when the file starts with a zip signature ("PK\3\4", or "PK\5\6" for an empty
// archive). False for a missing or unreadable file, and for anything that is not a regular
// file (a folder, a named pipe, a device), which is never opened for reading.
bool isZipFile(const QString& path);

// A new zip archive object (ITVNZipFile.h). name labels the object (may be empty); it is
// not a path. Never null.
ITVNZipFile* createZipFile(const QString& name);
