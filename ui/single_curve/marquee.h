#pragma once

// The credit line's swing along the bottom of the window. Toolkit-free: the
// window feeds it the widths it reads and applies what it answers.
//
// Two timers take turns, one step per tick. While Timer1 runs the line moves
// right; on the tick whose step takes its right edge past the window's outer
// width it hands over to Timer2. While Timer2 runs it moves left; on the tick
// whose step takes its left edge below 0 it hands back to Timer1. Both tests
// look at the position after the step and are strict, so an edge landing
// exactly on the window's side moves on one more step before the turn.
// Positions and widths are twips, in single precision.

namespace tav {

class Marquee {
public:
    static constexpr float kStep = 100.0f;  // twips per tick

    enum class Timer { Timer1, Timer2 };

    // Starts moving right (Timer1 on, Timer2 off) from `left`.
    explicit Marquee(float left) noexcept : left_(left) {}

    // A tick of Timer1: one step right. Returns true when the line turns: the
    // window then switches Timer2 on and Timer1 off, in that order.
    bool timer1Tick(float lineWidth, float windowOuterWidth) noexcept;

    // A tick of Timer2: one step left. Returns true when the line turns: the
    // window then switches Timer1 on and Timer2 off, in that order.
    bool timer2Tick() noexcept;

    [[nodiscard]] float left() const noexcept { return left_; }

    // The one timer that is on.
    [[nodiscard]] Timer running() const noexcept { return running_; }

private:
    float left_;
    Timer running_ = Timer::Timer1;
};

}  // namespace tav
