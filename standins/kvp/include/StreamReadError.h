#pragma once

#include <stdexcept>
#include <string>

// Raised when a stream value is read past the used length, as the wrong type, or is
// malformed. The message names what was expected and what was found, e.g.
// "stream read at offset 12: expected int, found text".
class StreamReadError : public std::runtime_error {
public:
    explicit StreamReadError(const std::string& message) : std::runtime_error(message) {}
};
