#ifndef QTX_BAR_RECORD_H
#define QTX_BAR_RECORD_H

class OvDbArchiveImpl;

// One bar as "BarTable" stores it: only what attributing, weighing and summing need.
// Lives while its record is read.
struct BarRecord {
    bool redirected = false;
    int ownerId = 0;
    int diameterId = 0;
    int barLevel = 0;
    int countFactor = 0;
    int elementType = 0;
    double diameter = 0.0;
    double weightFactor = 0.0;
    int secondOwnerId = 0;

    // Reads the 29 values of a bar's stream in their stored order. Throws the stream
    // reader's std::runtime_error when a value is missing or of another type.
    static BarRecord fromStream(OvDbArchiveImpl& stream);
};

#endif
