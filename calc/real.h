#pragma once

// Checked double-precision arithmetic for the curve formulas.
//
// The formulas are written with ordinary operators on `Real`, so they read as
// the surveying formulas and keep their order of evaluation (which fixes the
// last printed digit). Each operation checks its result: a finite non-zero
// number divided by zero is a division by zero; 0/0 and any other result that
// is not a finite number is an overflow. Nothing computes on with NaN or an
// infinity, so a bad input stops the command at the operation that went wrong.

#include <cmath>

#include "failure.h"

namespace tav {

class Real {
public:
    // Implicit on purpose: literals and plain doubles mix into the formulas.
    // cppcheck-suppress noExplicitConstructor
    constexpr Real(double v) noexcept : v_(v) {}  // NOLINT(google-explicit-constructor)
    [[nodiscard]] constexpr double value() const noexcept { return v_; }

private:
    double v_;
};

// The result of an operation on finite operands, or an overflow failure.
inline Real checkedResult(double v)
{
    if (!std::isfinite(v)) raise(FailureKind::Overflow);
    return Real(v);
}

inline Real operator+(Real a, Real b) { return checkedResult(a.value() + b.value()); }
inline Real operator-(Real a, Real b) { return checkedResult(a.value() - b.value()); }
inline Real operator*(Real a, Real b) { return checkedResult(a.value() * b.value()); }
inline Real operator-(Real a) { return Real(-a.value()); }

inline Real operator/(Real a, Real b)
{
    if (b.value() == 0.0) raise(a.value() == 0.0 ? FailureKind::Overflow : FailureKind::DivisionByZero);
    return checkedResult(a.value() / b.value());
}

inline bool operator<(Real a, Real b) { return a.value() < b.value(); }
inline bool operator>(Real a, Real b) { return a.value() > b.value(); }

// The general power function x^n, also for whole exponents: a negative base
// raised to an odd power is negative.
inline Real pow(Real x, double n) { return checkedResult(std::pow(x.value(), n)); }
inline Real sin(Real x) { return checkedResult(std::sin(x.value())); }
inline Real cos(Real x) { return checkedResult(std::cos(x.value())); }
inline Real tan(Real x) { return checkedResult(std::tan(x.value())); }
inline Real atan(Real x) { return checkedResult(std::atan(x.value())); }
inline Real floor(Real x) { return Real(std::floor(x.value())); }
inline Real abs(Real x) { return Real(std::fabs(x.value())); }

}  // namespace tav
