#pragma once

#include <cstdint>

namespace kvp {

// Address of one record in its table. 0 is the null address; real records have addresses
// above 0 that grow with insertion order.
using FileAddress = std::uint64_t;

} // namespace kvp
