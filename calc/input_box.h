#pragma once

namespace tav {

// The input boxes of the calculator window, by their control names: the
// calculation names the box a failure is to be corrected in.
enum class InputBox {
    txts, txta, txtR, txtK, txtX, txtY, txtls1, txtls2,
    TxtZBJ, TxtYBJ, txti, txtKf, txtXf, txtYf, txtnam1, txtnam2,
};

}  // namespace tav
