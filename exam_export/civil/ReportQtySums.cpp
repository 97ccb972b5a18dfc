#include "ReportQtySums.h"

#include "DecimalKey.h"

#include <algorithm>
#include <numeric>

std::uint32_t ReportQtySums::hashOf(int elementId, int code)
{
    const std::uint64_t key = (std::uint64_t(std::uint32_t(elementId)) << 32) | std::uint32_t(code);
    return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> 32);
}

void ReportQtySums::add(int elementId, const QString& qtyCode, const QString& unit, double quantity)
{
    // A decimal number holds no '=': two keys are the same text exactly when both the
    // element and the code are the same.
    // Rows of one element come one after another with few codes: the code before is the
    // likeliest, and comparing with it costs less than hashing.
    if (lastCode_ < 0 || qtyCode != codes_.text(lastCode_))
        lastCode_ = codes_.number(qtyCode);
    const int code = lastCode_;
    const long found = slots_.find(
        hashOf(elementId, code), sums_.size(),
        [&](std::size_t i) { return sums_[i].elementId == elementId && sums_[i].code == code; },
        [&](std::size_t i) { return hashOf(sums_[i].elementId, sums_[i].code); });
    if (found >= 0) {
        sums_[std::size_t(found)].quantity += quantity;
        return;
    }
    slots_.add(sums_.size());
    sums_.push_back(Sum{elementId, code, units_.number(unit), quantity});
}

std::vector<ReportQtySums::Group> ReportQtySums::groups() const
{
    // The codes' places in text order, and each sum's id in decimal, made once.
    std::vector<int> codeOrder(std::size_t(codes_.size()));
    std::iota(codeOrder.begin(), codeOrder.end(), 0);
    std::sort(codeOrder.begin(), codeOrder.end(), [&](int a, int b) { return codes_.text(a) < codes_.text(b); });
    std::vector<int> codeRank(codeOrder.size());
    for (std::size_t r = 0; r < codeOrder.size(); ++r)
        codeRank[std::size_t(codeOrder[r])] = int(r);
    struct Key {
        // The id's digits go on with '=': where one id's digits begin another's, the
        // longer comes first.
        DecimalKey id;
        int codeRank;
        std::size_t sum;
    };
    std::vector<Key> keys;
    keys.reserve(sums_.size());
    for (std::size_t i = 0; i < sums_.size(); ++i)
        keys.push_back(Key{DecimalKey(sums_[i].elementId, '='), codeRank[std::size_t(sums_[i].code)], i});
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return a.id == b.id ? a.codeRank < b.codeRank : a.id < b.id; });
    std::vector<Group> groups;
    groups.reserve(keys.size());
    for (const Key& k : keys) {
        const Sum& sum = sums_[k.sum];
        groups.push_back(Group{sum.elementId, codes_.text(sum.code), units_.text(sum.unit), sum.quantity, 1});
    }
    return groups;
}
