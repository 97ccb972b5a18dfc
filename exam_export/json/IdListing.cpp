#include "IdListing.h"

#include "CompactJsonWriter.h"

#include <algorithm>

void IdListing::add(int id, const QString& name)
{
    members_.push_back(Member{DecimalKey(id, 0), int(members_.size()), &name});
}

void IdListing::write(CompactJsonWriter& out)
{
    // The members of one key in the order they were added: the last one wins.
    std::sort(members_.begin(), members_.end(),
              [](const Member& a, const Member& b) { return a.key == b.key ? a.added < b.added : a.key < b.key; });
    out.reserve(2 + static_cast<int>(members_.size()) * 32);
    out.beginObject();
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // The names lie anywhere in the heap: asked for a few members ahead.
        if (i + 4 < members_.size())
            CompactJsonWriter::prefetch(*members_[i + 4].name);
        const Member& m = members_[i];
        if (i + 1 < members_.size() && members_[i + 1].key == m.key)
            continue;
        out.key(QLatin1String(m.key.digits, m.key.length));
        out.value(*m.name);
    }
    out.endObject();
    members_.clear();
}
