// The stake table's lines made on several threads a batch at a time: handed
// on in the stakes' order whatever thread finishes first, every stake once,
// and a batch's failure thrown on the caller's thread.

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "stake_lines_in_batches.h"

namespace tav::route {
namespace {

// The text of a batch: each place's station, one a line; the earlier
// batches made slower, so that the later ones are done first.
void stationLines(const std::vector<StakePlace>& places, std::size_t count, std::string& text)
{
    if (count > 0 && static_cast<int>(places[0].station) % 3 == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::size_t i = 0; i < count; ++i) text += std::to_string(static_cast<int>(places[i].station)) + "\n";
}

TEST(StakeLinesInBatches, HandedOnInTheStakesOrderWhateverThreadEndsFirst)
{
    struct Case {
        const char* name;
        std::size_t places;
        std::size_t threads;
        std::size_t batch;
    };
    const Case cases[] = {
        {"many small batches on three threads", 1000, 3, 7},
        {"one thread", 100, 1, 9},
        {"fewer places than a batch", 5, 4, 64},
        {"a last batch left part full", 130, 8, 16},
        {"no place at all", 0, 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        std::string written;
        int handedOn = 0;
        {
            StakeLinesInBatches batches(stationLines, [&](const std::string& text) {
                written += text;
                ++handedOn;
            }, c.threads, c.batch);
            for (std::size_t i = 0; i < c.places; ++i) {
                StakePlace place;
                place.station = static_cast<double>(i);
                batches.take(place);
                expected += std::to_string(i) + "\n";
            }
            batches.finish();
        }
        EXPECT_EQ(written, expected);
        EXPECT_EQ(handedOn, static_cast<int>((c.places + c.batch - 1) / c.batch));
    }
}

TEST(StakeLinesInBatches, ABatchThatRunsOutOfMemoryIsThrownOnTheCallersThread)
{
    std::string written;
    const auto failing = [](const std::vector<StakePlace>& places, std::size_t count, std::string& text) {
        if (places[0].station >= 20) throw std::bad_alloc();
        stationLines(places, count, text);
    };
    StakeLinesInBatches batches(failing, [&](const std::string& text) { written += text; }, 2, 10);
    const auto all = [&] {
        for (int i = 0; i < 100; ++i) {
            StakePlace place;
            place.station = i;
            batches.take(place);
        }
        batches.finish();
    };
    EXPECT_THROW(all(), std::bad_alloc);
    // The batches before the one that failed, and nothing after it.
    std::string before;
    for (int i = 0; i < 20; ++i) before += std::to_string(i) + "\n";
    EXPECT_EQ(written, before);
}

}  // namespace
}  // namespace tav::route
