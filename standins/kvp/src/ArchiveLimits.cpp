/*
 * Holds one process-wide set of limits, built on first use; current returns a copy of it.
 */
#include "ArchiveLimits.h"

namespace kvp {

namespace {
ArchiveLimits& limits()
{
    static ArchiveLimits current;
    return current;
}
} // namespace

ArchiveLimits ArchiveLimits::current()
{
    return limits();
}

void ArchiveLimits::setCurrent(const ArchiveLimits& value)
{
    limits() = value;
}

} // namespace kvp
