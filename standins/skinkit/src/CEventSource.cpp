#include "CEventSource.h"

void CEventSource::operator+=(const CDelegateUI& handler)
{
    handlers_.push_back(handler);
}

void CEventSource::operator-=(const CDelegateUI& handler)
{
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (*it == handler) {
            handlers_.erase(it);
            return;
        }
    }
}

bool CEventSource::operator()(void* param)
{
    // A copy: a handler may add or remove handlers while the list is being called.
    std::vector<CDelegateUI> handlers = handlers_;
    bool all = true;
    for (const CDelegateUI& handler : handlers) all = handler(param) && all;
    return all;
}
