#include "StreamValueSkipper.h"

#include "OvDbArchiveImpl.h"

#include <stdexcept>
#include <string>

void StreamValueSkipper::skip(OvDbArchiveImpl& archive, const char* types)
{
    // SkipValue checks each value exactly as its read would, without building texts nobody uses.
    for (const char* t = types; *t; ++t) {
        switch (*t) {
        case 'i': archive.SkipValue(kvp::StreamItemType::Int); break;
        case 'r': archive.SkipValue(kvp::StreamItemType::Real); break;
        case 'b': archive.SkipValue(kvp::StreamItemType::Bool); break;
        case 't': archive.SkipValue(kvp::StreamItemType::Text); break;
        case 's': archive.SkipValue(kvp::StreamItemType::Stream); break;
        default: throw std::logic_error(std::string("unknown stream value letter ") + *t);
        }
    }
}
