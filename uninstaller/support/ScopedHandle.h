#pragma once
// One owned Windows handle, closed when its owner goes: a kernel object, a
// directory search or a registry key. It cannot be copied, only moved, and closing
// it keeps the thread's last error, so a failure can be logged after the handle of
// the call that failed was released.
#include <windows.h>

struct KernelHandleCloser {
    typedef HANDLE Handle;
    // Functions answer a failed open with either value.
    static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static HANDLE None() { return nullptr; }
    static bool Close(HANDLE handle);
};

struct FindHandleCloser {
    typedef HANDLE Handle;
    static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle);
};

struct RegistryHandleCloser {
    typedef HKEY Handle;
    // Never one of the predefined roots: those are not this program's to close.
    static bool IsValid(HKEY handle) { return handle != nullptr; }
    static HKEY None() { return nullptr; }
    static bool Close(HKEY handle);
};

template <class Closer>
class ScopedHandle {
public:
    typedef typename Closer::Handle Handle;

    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ~ScopedHandle() { Reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    bool IsValid() const { return Closer::IsValid(handle_); }
    explicit operator bool() const { return IsValid(); }

    // Closes the handle held (keeping the last error) and takes `handle` instead.
    void Reset(Handle handle = Closer::None())
    {
        if (Closer::IsValid(handle_) && handle_ != handle) {
            const DWORD error = GetLastError();
            Closer::Close(handle_);
            SetLastError(error);
        }
        handle_ = handle;
    }
    // Closes the handle now; false when closing it failed (for a file written
    // through it, the data may not have reached the disk).
    bool Close()
    {
        if (!Closer::IsValid(handle_))
            return true;
        const bool closed = Closer::Close(handle_);
        handle_ = Closer::None();
        return closed;
    }
    // Gives the handle up without closing it.
    Handle Release()
    {
        const Handle handle = handle_;
        handle_ = Closer::None();
        return handle;
    }
    // For a function that hands the handle out through a pointer: the one held is
    // closed first.
    Handle* Receive()
    {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = Closer::None();
};

typedef ScopedHandle<KernelHandleCloser> KernelHandle;
typedef ScopedHandle<FindHandleCloser> FindHandle;
typedef ScopedHandle<RegistryHandleCloser> RegistryHandle;
