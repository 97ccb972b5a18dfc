#include "AnswerBlocks.h"

#include <algorithm>
#include <cstring>

AnswerBlocks& AnswerBlocks::instance()
{
    // Never destroyed: texts handed out stay valid after every static is gone.
    static AnswerBlocks* const blocks = new AnswerBlocks();
    return *blocks;
}

char* AnswerBlocks::room(std::size_t n, const char* from, std::size_t kept)
{
    if (std::size_t(end_ - top_) >= kept + n && (!from || from == top_))
        return top_ + kept;
    // The rest of the current block is left unused.
    const std::size_t size = std::max(kBlock, 2 * (kept + n));
    char* block = new char[size];
    if (kept > 0)
        std::memcpy(block, from, kept);
    top_ = block;
    end_ = block + size;
    return top_ + kept;
}

void AnswerBlocks::giveBack(const char* text, std::size_t n)
{
    if (text + n == top_)
        top_ -= n;
}

const char* AnswerBlocks::copy(const char* bytes, std::size_t n)
{
    char* out = room(n + 1);
    std::memcpy(out, bytes, n);
    out[n] = '\0';
    lay(n + 1);
    return out;
}
