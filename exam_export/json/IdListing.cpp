#include "IdListing.h"

#include "CompactJsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

void IdListing::add(int id, const QString& name)
{
    Member m;
    m.length = static_cast<int>(std::to_chars(m.digits, m.digits + sizeof m.digits, id).ptr - m.digits);
    m.name = &name;
    members_.push_back(m);
}

QByteArray IdListing::text()
{
    // Stable, so the members of one key keep the order they were added in: the last one wins.
    std::stable_sort(members_.begin(), members_.end(), [](const Member& a, const Member& b) {
        const int common = std::min(a.length, b.length);
        const int order = std::memcmp(a.digits, b.digits, static_cast<std::size_t>(common));
        return order != 0 ? order < 0 : a.length < b.length;
    });
    CompactJsonWriter out;
    out.reserve(2 + static_cast<int>(members_.size()) * 32);
    out.beginObject();
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        if (i + 1 < members_.size() && members_[i + 1].length == m.length
            && std::memcmp(members_[i + 1].digits, m.digits, static_cast<std::size_t>(m.length)) == 0)
            continue;
        out.key(QLatin1String(m.digits, m.length));
        out.value(*m.name);
    }
    out.endObject();
    return out.take();
}
