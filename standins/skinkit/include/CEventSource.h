#pragma once
#include <vector>

#include "CDelegateUI.h"

// A list of handlers called in the order they were added. Removing a handler that is
// not there does nothing; adding one twice calls it twice.
class CEventSource {
public:
    void operator+=(const CDelegateUI& handler);
    void operator-=(const CDelegateUI& handler);
    // Calls every handler; false when any of them answered false.
    bool operator()(void* param);
    bool IsEmpty() const { return handlers_.empty(); }

private:
    std::vector<CDelegateUI> handlers_;
};
