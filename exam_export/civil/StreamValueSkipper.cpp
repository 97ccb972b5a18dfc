/*
 * Moves an archive past unwanted values by reading and dropping one per letter, so "ti" consumes a
 * text, then an int.
 */
#include "StreamValueSkipper.h"

#include "QTXStreamOp.h"

#include <stdexcept>
#include <string>

void StreamValueSkipper::skip(OvDbArchiveImpl& archive, const char* types)
{
    for (const char* t = types; *t; ++t) {
        switch (*t) {
        case 'i': QTXStreamOp::readIntFromStream(archive); break;
        case 'r': QTXStreamOp::readDoubleFromStream(archive); break;
        case 'b': QTXStreamOp::readBoolFromStream(archive); break;
        case 't': QTXStreamOp::readQStringFromStream(archive); break;
        case 's': QTXStreamOp::readIOStreamFromStream(archive); break;
        // A logic_error is no runtime_error, so the service constructor's handler does not turn it
        // into status 3.
        default: throw std::logic_error(std::string("unknown stream value letter ") + *t);
        }
    }
}
