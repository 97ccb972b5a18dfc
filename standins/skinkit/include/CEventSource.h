#pragma once
#include <vector>

#include "CDelegateUI.h"

// A list of handlers called in the order they were added. Adding one twice calls it
// twice. A removed handler is remembered as refused (until it is added again), so
// that code which subscribes a handler later can leave out one its user has already
// taken away (see AddUnlessRefused).
class CEventSource {
public:
    void operator+=(const CDelegateUI& handler);
    void operator-=(const CDelegateUI& handler);
    // Adds the handler unless it was removed before and not added again since.
    void AddUnlessRefused(const CDelegateUI& handler);
    // Calls every handler; false when any of them answered false.
    bool operator()(void* param);
    bool IsEmpty() const { return handlers_.empty(); }

private:
    std::vector<CDelegateUI> handlers_;
    std::vector<CDelegateUI> refused_;
};
