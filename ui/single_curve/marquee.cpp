/*
 * Steps the credit line and flips its direction past either edge.
 */
#include "marquee.h"

namespace tav {

bool Marquee::timer1Tick(float lineWidth, float windowOuterWidth) noexcept
{
    left_ += kStep;
    if (lineWidth + left_ > windowOuterWidth) {
        running_ = Timer::Timer2;
        return true;
    }
    return false;
}

bool Marquee::timer2Tick() noexcept
{
    left_ -= kStep;
    // From 50 the step leaves -50, unclamped; Timer1's next tick restores 50.
    if (left_ < 0.0f) {
        running_ = Timer::Timer1;
        return true;
    }
    return false;
}

}  // namespace tav
