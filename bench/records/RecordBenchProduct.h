#pragma once
// One product laid down for the benchmark as the installer leaves it: its record
// beside the (never started) uninstaller's path, and for an XML record the
// Uninstall key with "IsInter" = 1. The destructor takes both away again.
#include <string>

class RecordBenchProduct {
public:
    enum class Format { kIni, kXml };

    // False from Ready() when the record or the key could not be written.
    RecordBenchProduct(const std::wstring& folder, const std::wstring& productKey, Format format,
                       const std::string& recordBytes);
    ~RecordBenchProduct();
    RecordBenchProduct(const RecordBenchProduct&) = delete;
    RecordBenchProduct& operator=(const RecordBenchProduct&) = delete;

    bool Ready() const { return ready_; }
    const std::wstring& ExecutablePath() const { return executablePath_; }
    const std::wstring& RecordPath() const { return recordPath_; }

private:
    std::wstring keyPath_;
    std::wstring executablePath_;
    std::wstring recordPath_;
    bool wroteKey_ = false;
    bool ready_ = false;
};
