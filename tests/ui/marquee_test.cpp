// The credit line's swing, with fake widths: no window, no timers.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "marquee.h"

namespace tav {
namespace {

struct Tick {
    Marquee::Timer timer;  // the timer that ticked
    float left;            // the line's left edge after the tick
    bool turned;
};

// Lets whichever timer is on tick `ticks` times.
std::vector<Tick> run(Marquee& marquee, float lineWidth, float windowWidth, int ticks)
{
    std::vector<Tick> out;
    for (int i = 0; i < ticks; ++i) {
        const Marquee::Timer timer = marquee.running();
        const bool turned =
            timer == Marquee::Timer::Timer1 ? marquee.timer1Tick(lineWidth, windowWidth) : marquee.timer2Tick();
        out.push_back({timer, marquee.left(), turned});
    }
    return out;
}

TEST(Marquee, FirstTickMovesTheLineFrom240To340)
{
    Marquee marquee(240.0f);
    EXPECT_EQ(marquee.running(), Marquee::Timer::Timer1);
    EXPECT_FALSE(marquee.timer1Tick(2610.0f, 11280.0f));
    EXPECT_EQ(marquee.left(), 340.0f);
    EXPECT_EQ(marquee.running(), Marquee::Timer::Timer1);
}

// A line 2610 wide in a window 11280 wide: right from 240 in steps of 100,
// turning on the tick that reaches 8740 (right edge 11350), left down to -60,
// and from then on between -60 and 8740, 88 steps each way.
TEST(Marquee, SwingsBetweenMinus60And8740In88StepsEachWay)
{
    Marquee marquee(240.0f);
    const std::vector<Tick> ticks = run(marquee, 2610.0f, 11280.0f, 85 + 4 * 88);

    float expected = 240.0f;
    std::vector<int> turnsAt;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        expected += ticks[i].timer == Marquee::Timer::Timer1 ? 100.0f : -100.0f;
        ASSERT_EQ(ticks[i].left, expected) << "tick " << i;
        if (ticks[i].turned) turnsAt.push_back(static_cast<int>(i));
    }
    // The first turn after 85 rightward steps (240 -> 8740), then every 88.
    EXPECT_EQ(turnsAt, (std::vector<int>{84, 84 + 88, 84 + 2 * 88, 84 + 3 * 88, 84 + 4 * 88}));
    for (const int i : turnsAt) {
        const Tick& turn = ticks[static_cast<std::size_t>(i)];
        EXPECT_EQ(turn.left, turn.timer == Marquee::Timer::Timer1 ? 8740.0f : -60.0f) << "tick " << i;
    }
    // Each turn hands over to the other timer.
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const bool switched = ticks[i].timer != ticks[i - 1].timer;
        EXPECT_EQ(switched, ticks[i - 1].turned) << "tick " << i;
    }
}

struct EdgeCase {
    const char* name;
    float start;
    Marquee::Timer direction;  // the timer on at the start
    float lineWidth;
    float windowWidth;
    std::vector<float> lefts;  // after each tick, the last one turning
};

void PrintTo(const EdgeCase& edge, std::ostream* out) { *out << edge.name; }

class MarqueeEdges : public testing::TestWithParam<EdgeCase> {};

// The tests are strict and look at the position after the step: an edge that
// lands exactly on the window's side moves one more step before the turn.
TEST_P(MarqueeEdges, TurnsOnlyOnceAnEdgeIsPastTheSide)
{
    const EdgeCase& c = GetParam();
    const bool leftward = c.direction == Marquee::Timer::Timer2;
    Marquee marquee(leftward ? c.start - Marquee::kStep : c.start);
    if (leftward) {
        // A rightward tick with a line that cannot fit turns it at `start`.
        ASSERT_TRUE(marquee.timer1Tick(2.0f * c.windowWidth, c.windowWidth));
        ASSERT_EQ(marquee.left(), c.start);
    }
    const std::vector<Tick> ticks = run(marquee, c.lineWidth, c.windowWidth, static_cast<int>(c.lefts.size()));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].timer, c.direction) << "tick " << i;
        EXPECT_EQ(ticks[i].left, c.lefts[i]) << "tick " << i;
        EXPECT_EQ(ticks[i].turned, i + 1 == ticks.size()) << "tick " << i;
    }
    EXPECT_NE(marquee.running(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    Marquee, MarqueeEdges,
    testing::Values(
        EdgeCase{"RightEdgeLandsOnTheWindowWidth", 8540.0f, Marquee::Timer::Timer1, 2610.0f, 11250.0f,
                 {8640.0f, 8740.0f}},
        EdgeCase{"RightEdgeOneTwipPast", 8541.0f, Marquee::Timer::Timer1, 2610.0f, 11250.0f, {8641.0f}},
        EdgeCase{"LeftEdgeLandsOnZero", 200.0f, Marquee::Timer::Timer2, 2610.0f, 11280.0f,
                 {100.0f, 0.0f, -100.0f}},
        EdgeCase{"LeftEdgeJustBelowZero", 99.5f, Marquee::Timer::Timer2, 2610.0f, 11280.0f, {-0.5f}},
        EdgeCase{"LineWiderThanTheWindowTurnsOnTheFirstTick", 240.0f, Marquee::Timer::Timer1, 12000.0f,
                 11280.0f, {340.0f}},
        EdgeCase{"TurningPointFollowsTheLineWidth", 240.0f, Marquee::Timer::Timer1, 10000.0f, 11280.0f,
                 {340.0f, 440.0f, 540.0f, 640.0f, 740.0f, 840.0f, 940.0f, 1040.0f, 1140.0f, 1240.0f, 1340.0f}}),
    [](const testing::TestParamInfo<EdgeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tav
