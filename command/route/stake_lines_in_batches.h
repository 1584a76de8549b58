#pragma once

// The stake table's lines of a long road made on several threads: the
// places of the stakes along the road are gathered a batch at a time, each
// batch's stakes set out and turned into text on a thread of its own while
// the next is gathered, and the texts handed on in the stakes' order, so the answer is the same
// bytes as made one stake after the other. At most `threads` batches are
// being made at once: the memory is that of those batches, whatever the
// road's length. Toolkit-free.

#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "route_stakes.h"

namespace tav::route {

class StakeLinesInBatches {
public:
    // The text of the stakes at the first `count` places of a batch,
    // appended to `text`;
    // called on the batch's own thread, so it must touch nothing shared but
    // to read.
    using MakeLines = std::function<void(const std::vector<StakePlace>& places, std::size_t count, std::string& text)>;
    // Each batch's text in order, on the caller's thread.
    using TakeText = std::function<void(const std::string& text)>;

    StakeLinesInBatches(MakeLines makeLines, TakeText takeText, std::size_t threads, std::size_t batchStakes = 8192);
    // Waits for any batch still being made; a batch not handed on by
    // finish() is thrown away.
    ~StakeLinesInBatches();
    StakeLinesInBatches(const StakeLinesInBatches&) = delete;
    StakeLinesInBatches& operator=(const StakeLinesInBatches&) = delete;
    StakeLinesInBatches(StakeLinesInBatches&&) = delete;
    StakeLinesInBatches& operator=(StakeLinesInBatches&&) = delete;

    void take(const StakePlace& place);
    // Every batch made and handed on. A failure of a batch's thread (no
    // memory) is thrown here or by take, on the caller's thread.
    void finish();

private:
    struct Batch {
        std::vector<StakePlace> places;  // kept from batch to batch
        std::size_t count = 0;
        std::string text;
    };

    void startFilled();
    void handOnOldest();

    MakeLines makeLines_;
    TakeText takeText_;
    std::size_t threads_;
    std::size_t batchStakes_;
    Batch filling_;
    std::deque<std::future<Batch>> making_;
    std::vector<Batch> spare_;
};

}  // namespace tav::route
