#pragma once

#include <exception>

namespace tav {

// The four kinds of run-time failure a calculation can stop with. There is no
// validation beyond the zero stake interval: every other bad input surfaces as
// one of these, raised exactly where the arithmetic goes wrong.
enum class FailureKind {
    Overflow,             // a 16-bit integer out of range, or an infinite/undefined real
    DivisionByZero,       // a finite non-zero number divided by zero
    TypeMismatch,         // a text the strict number rule rejects
    SubscriptOutOfRange,  // a run of stakes with a negative number of rows
};

// The one failure value, thrown where the failure arises and caught once by
// the calculate command.
class RunTimeFailure : public std::exception {
public:
    explicit RunTimeFailure(FailureKind kind) noexcept : kind_(kind) {}
    [[nodiscard]] FailureKind kind() const noexcept { return kind_; }
    [[nodiscard]] const char* what() const noexcept override;

private:
    FailureKind kind_;
};

[[noreturn]] void raise(FailureKind kind);

}  // namespace tav
