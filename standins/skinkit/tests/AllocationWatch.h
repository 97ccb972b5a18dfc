#pragma once
// The test program's own operator new: it notes the largest block asked for and,
// while a watch with a limit is alive, refuses (std::bad_alloc) any block above the
// limit, as a process short of address space would. Main thread only.
#include <cstddef>

class AllocationWatch {
public:
    static const size_t kNoLimit = static_cast<size_t>(-1);

    explicit AllocationWatch(size_t limit = kNoLimit);
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The largest block asked for since the watch began.
    size_t Largest() const;

private:
    size_t previousLimit_;
    size_t previousLargest_;
};
