#ifndef QTX_ID_LISTING_H
#define QTX_ID_LISTING_H

#include "DecimalKey.h"

#include <QString>
#include <vector>

class CompactJsonWriter;

// A listing object as Qt's JSON object writes it, compact: members keyed by identifiers in
// decimal (as QString::number writes them), in Qt's key order (ascending by code unit, so
// 1, 12, 3), a later member with the same key replacing the value of the earlier one.
class IdListing {
public:
    void reserve(std::size_t members) { members_.reserve(members); }
    // name must outlive write().
    void add(int id, const QString& name);
    // Writes the object; the listing is empty afterwards, its room kept for the next one.
    void write(CompactJsonWriter& out);

private:
    struct Member {
        DecimalKey key;
        int added; // the order of adding
        const QString* name;
    };
    std::vector<Member> members_;
};

#endif
