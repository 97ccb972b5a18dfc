#include "WorkQtySums.h"

#include "CivilEntityRecord.h"
#include "CivilFloor.h"
#include "WorkQtyRecord.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

struct Piece {
    const char16_t* units;
    std::size_t length;
};

Piece pieceOf(const QString& s)
{
    return {reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size())};
}

// FNV-1a over the code units of the pieces, as over the one text they join to.
std::uint32_t hashOf(const Piece* pieces, int n)
{
    std::uint32_t h = 2166136261u;
    for (int p = 0; p < n; ++p)
        for (std::size_t i = 0; i < pieces[p].length; ++i) {
            h ^= pieces[p].units[i];
            h *= 16777619u;
        }
    return h;
}

// Unit by unit: short texts, and a call to memcmp costs more than comparing them (Windows'
// C runtime under Wine compares byte by byte).
bool equalTo(const char16_t* text, const Piece* pieces, int n)
{
    for (int p = 0; p < n; ++p)
        for (std::size_t i = 0; i < pieces[p].length; ++i)
            if (*text++ != pieces[p].units[i])
                return false;
    return true;
}

} // namespace

void WorkQtySums::add(const WorkQtyRecord& row, const CivilEntityRecord& element)
{
    // Without a '%' in the description the two substitutions give exactly description, "=",
    // code, so the key is never built for such a row: its pieces are hashed and compared.
    static const char16_t equals = u'=';
    Piece pieces[3];
    int n = 0;
    if (row.description.contains(QLatin1Char('%'))) {
        patternKey_ = QStringLiteral("%1=%2").arg(row.description).arg(row.code);
        pieces[n++] = pieceOf(patternKey_);
    } else {
        pieces[n++] = pieceOf(row.description);
        pieces[n++] = {&equals, 1};
        pieces[n++] = pieceOf(row.code);
    }
    std::size_t length = 0;
    for (int p = 0; p < n; ++p)
        length += pieces[p].length;
    const std::uint32_t hash = hashOf(pieces, n);

    const long found = slots_.find(
        hash, sums_.size(),
        [&](std::size_t i) {
            const Sum& sum = sums_[i];
            return sum.hash == hash && sum.key.length == length && equalTo(text_.data() + sum.key.at, pieces, n);
        },
        [&](std::size_t i) { return sums_[i].hash; });
    if (found >= 0) {
        Sum& sum = sums_[std::size_t(found)];
        sum.quantity += row.quantity;
        ++sum.count;
        return;
    }

    Sum sum;
    sum.key.at = text_.size();
    sum.key.length = length;
    for (int p = 0; p < n; ++p)
        text_.insert(text_.end(), pieces[p].units, pieces[p].units + pieces[p].length);
    if (n == 3) {
        sum.description = {sum.key.at, pieces[0].length};
        sum.code = {sum.key.at + pieces[0].length + 1, pieces[2].length};
    } else {
        const Piece description = pieceOf(row.description), code = pieceOf(row.code);
        sum.description = {text_.size(), description.length};
        text_.insert(text_.end(), description.units, description.units + description.length);
        sum.code = {text_.size(), code.length};
        text_.insert(text_.end(), code.units, code.units + code.length);
    }
    sum.hash = hash;
    sum.element = &element;
    sum.count = 1;
    sum.quantity = row.quantity;
    slots_.add(sums_.size());
    sums_.push_back(sum);
}

QString WorkQtySums::textOf(const Span& span) const
{
    return QString(reinterpret_cast<const QChar*>(text_.data() + span.at), int(span.length));
}

std::vector<WorkQtyGroup> WorkQtySums::groups() const
{
    std::vector<std::size_t> order(sums_.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const char16_t* text = text_.data();
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Span& x = sums_[a].key;
        const Span& y = sums_[b].key;
        return std::lexicographical_compare(text + x.at, text + x.at + x.length, text + y.at, text + y.at + y.length);
    });
    std::vector<WorkQtyGroup> groups(order.size());
    for (std::size_t g = 0; g < order.size(); ++g) {
        const Sum& sum = sums_[order[g]];
        groups[g].elementId = sum.element->elementId;
        groups[g].place = sum.element->place;
        groups[g].count = sum.count;
        groups[g].quantity = sum.quantity;
    }
    // The texts are made floor by floor, so that the texts one answer writes lie together
    // in memory instead of all over the heap (the element's name too, a copy of its own).
    std::vector<std::size_t> made(order.size());
    std::iota(made.begin(), made.end(), std::size_t(0));
    std::stable_sort(made.begin(), made.end(), [&](std::size_t a, std::size_t b) {
        return std::less<const void*>()(sums_[order[a]].element->floor, sums_[order[b]].element->floor);
    });
    for (std::size_t g : made) {
        const Sum& sum = sums_[order[g]];
        const QString& name = sum.element->elementName;
        groups[g].elementName = QString(name.constData(), name.size());
        groups[g].code = textOf(sum.code);
        groups[g].description = textOf(sum.description);
    }
    return groups;
}
