#pragma once
// The process-wide diagnostic log: one file per UTC day in the temporary folder,
// lines of local time, a level tag and the text. Records written before Open are
// dropped.
#include <memory>
#include <mutex>
#include <string>

class CLog;

class OvInstallLog {
public:
    static std::shared_ptr<OvInstallLog> Instance();

    OvInstallLog();
    ~OvInstallLog();
    OvInstallLog(const OvInstallLog&) = delete;
    OvInstallLog& operator=(const OvInstallLog&) = delete;

    // Starts a stream on "<temp folder>Uninstall<UTC date>.log" with its header line;
    // while that file is already open in this process it is kept as it is.
    void Open();
    void Info(const std::wstring& text);
    void Warning(const std::wstring& text);
    // Appends "+Code:" and the calling thread's last error, read before anything else.
    void Error(const std::wstring& text);

    void SetEnabled(bool enabled);
    // Name of the open file; empty before Open.
    std::wstring FileName() const;

private:
    void Write(const wchar_t* tag, const std::wstring& text);

    mutable std::mutex mutex_;
    std::shared_ptr<CLog> stream_;
    bool enabled_ = true;
};
