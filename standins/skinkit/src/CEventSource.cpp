#include "CEventSource.h"

void CEventSource::operator+=(const CDelegateUI& handler)
{
    for (auto it = refused_.begin(); it != refused_.end(); ++it) {
        if (*it == handler) {
            refused_.erase(it);
            break;
        }
    }
    handlers_.push_back(handler);
}

void CEventSource::AddUnlessRefused(const CDelegateUI& handler)
{
    for (const CDelegateUI& refused : refused_) {
        if (refused == handler)
            return;
    }
    handlers_.push_back(handler);
}

void CEventSource::operator-=(const CDelegateUI& handler)
{
    bool known = false;
    for (const CDelegateUI& refused : refused_)
        known = known || refused == handler;
    if (!known)
        refused_.push_back(handler);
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
    for (const CDelegateUI& handler : handlers)
        all = handler(param) && all;
    return all;
}
