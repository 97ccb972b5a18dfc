#ifndef QTX_MEMBER_RUNS_H
#define QTX_MEMBER_RUNS_H

#include "CompactJsonWriter.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

// Runs of members that an answer's items often write alike (one floor's items mostly share
// their element's place, their unit and count): a run is copied from the item before when
// what it is made of is the same, numbers equal and texts the very same copies, which give
// the same bytes. One per answer; a few runs per item, each of up to eight values.
class MemberRuns {
public:
    // Writes run number run with write(), or copies it from the item before when its values
    // are those of the item before.
    template <typename Write>
    void write(CompactJsonWriter& out, int run, std::initializer_list<std::uintptr_t> values, Write&& write)
    {
        Written& w = written_[run];
        if (w.valid && same(w, values)) {
            out.repeat(w.from, w.to);
            return;
        }
        w.valid = values.size() <= kValues;
        w.count = 0;
        for (const std::uintptr_t v : values)
            if (w.count < int(kValues))
                w.values[w.count++] = v;
        w.from = out.position();
        write();
        w.to = out.position();
    }

    // A text as a run's value: which copy it is.
    static std::uintptr_t of(const QString& text)
    {
        return reinterpret_cast<std::uintptr_t>(const_cast<QString&>(text).data_ptr());
    }
    static std::uintptr_t of(int number) { return std::uintptr_t(std::uint32_t(number)); }

private:
    static constexpr std::size_t kValues = 8;
    struct Written {
        bool valid = false;
        int count = 0;
        std::uintptr_t values[kValues];
        int from = 0;
        int to = 0;
    };
    static bool same(const Written& w, std::initializer_list<std::uintptr_t> values)
    {
        if (int(values.size()) != w.count)
            return false;
        int i = 0;
        for (const std::uintptr_t v : values)
            if (w.values[i++] != v)
                return false;
        return true;
    }

    Written written_[4];
};

#endif
