#ifndef QTX_ID_LISTING_H
#define QTX_ID_LISTING_H

#include <QByteArray>
#include <QString>
#include <vector>

// A listing object as Qt's JSON object writes it, compact: members keyed by identifiers in
// decimal (as QString::number writes them), in Qt's key order (ascending by code unit, so
// 1, 12, 3), a later member with the same key replacing the value of the earlier one.
class IdListing {
public:
    void reserve(std::size_t members) { members_.reserve(members); }
    // name must outlive text().
    void add(int id, const QString& name);
    // The UTF-8 text of the object.
    QByteArray text();

private:
    struct Member {
        char digits[12]; // the key text
        int length;
        const QString* name;
    };
    std::vector<Member> members_;
};

#endif
