#ifndef QTX_ANSWER_BLOCKS_H
#define QTX_ANSWER_BLOCKS_H

#include <cstddef>
#include <mutex>

// Where the texts handed to the host are laid, for good: the host keeps every text for the
// life of the process, so none is ever freed, and each lies after the one before in large
// blocks instead of in a heap block of its own (Wine's heap searches through its blocks on
// every allocation, and a heap block per text costs a copy more). One process-wide set, one
// writer at a time (hold lock()); blocks that are left are never taken back.
class AnswerBlocks {
public:
    static AnswerBlocks& instance();

    // Held by whoever lays or gives back a text.
    std::mutex& lock() { return lock_; }

    // Room for at least n bytes at the top, where the next text goes. When the current block
    // lacks it, a new one starts and the kept bytes at `from` (a text not finished yet) are
    // carried over to its start. Returns where the room begins (the kept bytes before it).
    char* room(std::size_t n, const char* from = nullptr, std::size_t kept = 0);
    std::size_t roomLeft() const { return end_ - top_; }
    // The text of n bytes at the top is laid for good: the top moves past it.
    void lay(std::size_t n) { top_ += n; }
    // Takes back the text laid last, when text is that one (its room goes to the next).
    void giveBack(const char* text, std::size_t n);
    // A copy of n bytes and a NUL, laid for good.
    const char* copy(const char* bytes, std::size_t n);

private:
    AnswerBlocks() = default;
    static constexpr std::size_t kBlock = std::size_t(1) << 20;

    std::mutex lock_;
    char* top_ = nullptr;
    char* end_ = nullptr;
};

#endif
