// Entry point of stand-in-program.exe: copied to the path of a product's program, it
// runs until the stop file exists, so its own image is a program in use.
//   stand-in-program.exe <stop file> [<longest wait in milliseconds, default 60000>]
// Exit code 0 when stopped by the file, 4 after the longest wait, 1 on bad arguments.
#include "StopFile.h"

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3)
        return 1;
    unsigned long timeout = 60000;
    if (argc == 3) {
        wchar_t* end = nullptr;
        timeout = std::wcstoul(argv[2], &end, 10);
        if (!end || *end || timeout == 0)
            return 1;
    }
    return WaitForStopFile(argv[1], timeout) ? 0 : 4;
}
