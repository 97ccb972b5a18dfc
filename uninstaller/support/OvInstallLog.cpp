#include "OvInstallLog.h"

#include <windows.h>

#include <iomanip>
#include <ostream>

#include <boost/format.hpp>

#include "CLog.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

std::shared_ptr<OvInstallLog> OvInstallLog::Instance()
{
    static std::shared_ptr<OvInstallLog> instance = std::make_shared<OvInstallLog>();
    return instance;
}

OvInstallLog::OvInstallLog() = default;
OvInstallLog::~OvInstallLog() = default;

void OvInstallLog::Open()
{
    const std::wstring name = (boost::wformat(L"%sUninstall%s.log") % TempFolder() % DateText()).str();
    std::lock_guard<std::mutex> lock(mutex_);
    // Opened again in the same run (the model and the run both open it): one header
    // per run. A new UTC day starts its own file.
    if (stream_ && stream_->is_open() && stream_->FileName() == name)
        return;
    auto stream = std::make_shared<CLog>();
    stream->Open(name);
    stream_ = stream;
}

void OvInstallLog::Info(const std::wstring& text)
{
    DWORD code = GetLastError();
    Write(L"<i> ", text);
    SetLastError(code);
}

void OvInstallLog::Warning(const std::wstring& text)
{
    DWORD code = GetLastError();
    Write(L"<!> ", text);
    SetLastError(code);
}

void OvInstallLog::Error(const std::wstring& text)
{
    DWORD code = GetLastError();
    Write(L"<x> ", text + L"+Code:" + UnsignedText(code));
    // Callers may still look at the error after logging it.
    SetLastError(code);
}

void OvInstallLog::SetEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = enabled;
}

std::wstring OvInstallLog::FileName() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stream_ ? stream_->FileName() : std::wstring();
}

void OvInstallLog::Write(const wchar_t* tag, const std::wstring& text)
{
    // One lock per record keeps lines of different threads whole.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!enabled_ || !stream_)
        return;
    CLog& out = *stream_;
    out.clear();
    SYSTEMTIME now;
    GetLocalTime(&now);
    out << std::setw(2) << now.wHour << L':' << std::setw(2) << now.wMinute << L':' << std::setw(2) << now.wSecond
        << L':' << std::setw(3) << now.wMilliseconds << tag << text << std::endl;
}
