#ifndef QTX_REBAR_ENTITY_RECORD_H
#define QTX_REBAR_ENTITY_RECORD_H

#include "ElementPlace.h"

#include <QString>

class OvDbArchiveImpl;
class TextPool;

// One rebar element: its place in the hierarchy, what its listing shows and the two
// factors its bars are multiplied by.
struct RebarEntityRecord {
    int elementId = 0;
    ElementPlace place;
    int elementFactor1 = 0;
    int elementFactor2 = 0;
    QString listingName;
    int listingKey = 0;

    // Reads the 25 values of an element's stream in their stored order; the names of the
    // place are the copies kept in names. Throws the stream reader's std::runtime_error
    // when a value is missing or of another type; values after the 25th are left alone.
    static RebarEntityRecord fromStream(int elementId, OvDbArchiveImpl& stream, TextPool& names);
};

#endif
