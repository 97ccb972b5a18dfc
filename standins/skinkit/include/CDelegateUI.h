#pragma once
#include <cstring>
#include <functional>

// A handler bound to an object and one of its member functions, comparable so that
// it can be removed from an event source again. Handlers take the event's parameter
// (a TNotifyUI* for a control's OnNotify) and return false to report that they
// refused it.
class CDelegateUI {
public:
    template <class T>
    CDelegateUI(T* object, bool (T::*method)(void*))
        : object_(object), call_([object, method](void* param) { return (object->*method)(param); })
    {
        static_assert(sizeof(method) <= sizeof(methodKey_), "member pointer too large");
        std::memset(methodKey_, 0, sizeof(methodKey_));
        std::memcpy(methodKey_, &method, sizeof(method));
    }

    bool operator()(void* param) const { return call_(param); }
    bool operator==(const CDelegateUI& other) const
    {
        return object_ == other.object_ && std::memcmp(methodKey_, other.methodKey_, sizeof(methodKey_)) == 0;
    }

private:
    const void* object_;
    unsigned char methodKey_[16];
    std::function<bool(void*)> call_;
};

template <class T>
CDelegateUI MakeDelegate(T* object, bool (T::*method)(void*))
{
    return CDelegateUI(object, method);
}
