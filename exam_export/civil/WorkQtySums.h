#ifndef QTX_WORK_QTY_SUMS_H
#define QTX_WORK_QTY_SUMS_H

#include "SlotIndex.h"
#include "WorkQtyGroup.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class CivilEntityRecord;
class WorkQtyRecord;

// The rows of one work-quantity table summed per key text (description, "=", code, as two
// arg substitutions make it) over the whole project, while the table is read. The texts
// live in one buffer and the sums in one table of slots (SlotIndex), so summing allocates
// nothing once they have room: it runs on a thread beside the other tables' sums.
class WorkQtySums {
public:
    // Adds row, whose element is element: to the sum of its key, or as a new one.
    void add(const WorkQtyRecord& row, const CivilEntityRecord& element);
    // The groups in ascending order of their key texts (UTF-16 code units), each with the
    // place and name of the element whose row came first.
    std::vector<WorkQtyGroup> groups() const;

private:
    struct Span {
        std::size_t at = 0; // in text_
        std::size_t length = 0;
    };
    struct Sum {
        Span key, code, description;
        std::uint32_t hash;
        const CivilEntityRecord* element;
        int count;
        double quantity;
    };

    QString textOf(const Span& span) const;

    std::vector<char16_t> text_;
    std::vector<Sum> sums_;
    SlotIndex slots_;
    QString patternKey_; // the key of a row whose description holds a place marker
};

#endif
