#ifndef QTX_STREAM_VALUE_SKIPPER_H
#define QTX_STREAM_VALUE_SKIPPER_H

class OvDbArchiveImpl;

// Reads past stream values that a row stores but nobody uses. The values are still read
// one by one with their types checked, so a row of another layout fails as loudly as a
// used value of the wrong type would.
class StreamValueSkipper {
public:
    // types: one letter per value, in stream order: 'i' int, 'r' real, 'b' bool, 't' text,
    // 's' embedded stream. Throws std::runtime_error when a value is missing or of another type.
    static void skip(OvDbArchiveImpl& archive, const char* types);
};

#endif
