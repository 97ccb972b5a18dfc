#ifndef QTX_JSON_SCRATCH_H
#define QTX_JSON_SCRATCH_H

#include <cstdint>
#include <vector>

// What a writer of answer after answer keeps from one answer to the next: the texts of the
// reals written lately (finding the shortest digits that read back is dear in a 32-bit build,
// and quantities repeat). One writer at a time.
class JsonScratch {
public:
    JsonScratch() : reals_(kReals) {}

private:
    friend class CompactJsonWriter;
    static constexpr std::size_t kReals = 1024; // a power of two

    struct Real {
        std::uint64_t bits = 0;
        int length = 0; // 0: nothing kept
        char text[28];
    };
    Real& realFor(std::uint64_t bits) { return reals_[std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 54)]; }

    std::vector<Real> reals_;
};

#endif
