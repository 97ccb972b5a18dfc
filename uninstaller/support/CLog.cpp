#include "CLog.h"

#include <windows.h>

#include <iomanip>
#include <locale>

#include "CodePageCodecvt.h"

namespace {
const UINT kLogCodePage = 936; // Simplified Chinese, whatever the system's ANSI code page
}

CLog::CLog()
{
    imbue(std::locale(std::locale::classic(), new CodePageCodecvt(kLogCodePage)));
}

void CLog::Open(const std::wstring& fileName)
{
    if (is_open())
        close();
    fileName_ = fileName;
    // Text mode: the runtime stores every end of line as CR LF. The runtime opens
    // files without any sharing restriction.
    open(fileName.c_str(), std::ios_base::out | std::ios_base::app);
    if (is_open())
        clear();
    else
        setstate(std::ios_base::failbit);
    fill(L'0');
    SYSTEMTIME now;
    GetLocalTime(&now);
    *this << L'[' << std::setw(4) << now.wYear << L'-' << std::setw(2) << now.wMonth << L'-' << std::setw(2) << now.wDay
          << L']' << std::endl;
}
