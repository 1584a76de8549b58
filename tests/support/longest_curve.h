#pragma once

// The longest curve the 16-bit stake rules allow: a radius of 100 km with
// spirals of 32.76 km and an arc of about the same, the previous HZ point
// 32,760 m before ZH. Staked every metre it gives the largest table a press
// can write, about 131,000 stakes.

namespace tav::test {

class FakeWindow;

// Types the curve into the boxes and chooses a right turn.
void enterLongestCurve(FakeWindow& window, int stakeInterval);

}  // namespace tav::test
