#pragma once
// The damaged and the good inputs kept in fixtures/ (made by make_fixtures.py).
#include <string>

namespace fixtures {

// The fixture's path as the program sees it (through Wine's Z: drive).
std::wstring Path(const char* name);
// Its bytes; empty when it cannot be read.
std::string Bytes(const char* name);

} // namespace fixtures
