#include "longest_curve.h"

#include <string>

#include "fake_window.h"

namespace tav::test {

void enterLongestCurve(FakeWindow& window, int stakeInterval)
{
    window.setBoxText(InputBox::txts, std::to_string(stakeInterval));
    window.setBoxText(InputBox::txtR, "100000");
    window.setBoxText(InputBox::txtls1, "32760");
    window.setBoxText(InputBox::txtls2, "32760");
    window.setBoxText(InputBox::txta, "37.2817");  // 37 deg 28 min 17 s: an arc of 32,7xx m
    window.setBoxText(InputBox::txtK, "200000");
    window.setBoxText(InputBox::txtX, "100000");
    window.setBoxText(InputBox::txtY, "500000");
    // The previous HZ point 32,760 m before ZH, on the incoming straight.
    window.setBoxText(InputBox::txtKf, "116836");
    window.setBoxText(InputBox::txtXf, "0");
    window.setBoxText(InputBox::txtYf, "500000");
    window.chooseRightTurn();
}

}  // namespace tav::test
