#pragma once
// The diagnostic log's file: a wide output stream that writes code page 936 text
// in append mode and remembers the name of the file it opened.
#include <fstream>
#include <string>

class CLog : public std::wofstream {
public:
    CLog();
    // Opens fileName for appending (other processes may read and write it too) and
    // writes the "[YYYY-MM-DD]" header with the local date.
    void Open(const std::wstring& fileName);
    const std::wstring& FileName() const { return fileName_; }

private:
    std::wstring fileName_;
};
