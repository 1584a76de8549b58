/*
 * Gathers stake places into batches, has each batch turned into text on a thread of its own, and
 * hands the texts on in order. The order is kept by the queue of futures, of which only the front
 * is handed on. finish() has to follow the last take(), or the batches still held are lost.
 */
#include "stake_lines_in_batches.h"

#include <algorithm>
#include <utility>

namespace tav::route {

StakeLinesInBatches::StakeLinesInBatches(MakeLines makeLines, TakeText takeText, std::size_t threads,
                                         std::size_t batchStakes)
    : makeLines_(std::move(makeLines)), takeText_(std::move(takeText)), threads_(std::max<std::size_t>(threads, 1)),
      batchStakes_(std::max<std::size_t>(batchStakes, 1))
{
}

StakeLinesInBatches::~StakeLinesInBatches()
{
    // A future of std::async waits for its thread as it goes.
    for (std::future<Batch>& batch : making_) {
        if (batch.valid()) batch.wait();
    }
}

void StakeLinesInBatches::take(const StakePlace& place)
{
    Batch& batch = filling_;
    // Places below size() are left over from an earlier batch and are overwritten; count tells how
    // many are valid.
    if (batch.count < batch.places.size()) {
        batch.places[batch.count] = place;
    } else {
        batch.places.push_back(place);
    }
    if (++batch.count == batchStakes_) startFilled();
}

void StakeLinesInBatches::startFilled()
{
    // With threads_ batches under way the caller waits here for the oldest.
    if (making_.size() >= threads_) handOnOldest();
    Batch batch = std::move(filling_);
    filling_ = Batch{};
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    filling_.count = 0;
    making_.push_back(std::async(std::launch::async, [this, batch = std::move(batch)]() mutable {
        batch.text.clear();
        makeLines_(batch.places, batch.count, batch.text);
        // A captured batch would be copied without the move.
        return std::move(batch);
    }));
}

void StakeLinesInBatches::handOnOldest()
{
    Batch done = making_.front().get();
    making_.pop_front();
    takeText_(done.text);
    spare_.push_back(std::move(done));
}

void StakeLinesInBatches::finish()
{
    // The last batch may be short; an empty one is not started.
    if (filling_.count > 0) startFilled();
    while (!making_.empty()) handOnOldest();
}

}  // namespace tav::route
