#include "failure.h"

namespace tav {

const char* RunTimeFailure::what() const noexcept
{
    switch (kind_) {
    case FailureKind::Overflow: return "overflow";
    case FailureKind::DivisionByZero: return "division by zero";
    case FailureKind::TypeMismatch: return "type mismatch";
    case FailureKind::SubscriptOutOfRange: return "subscript out of range";
    }
    return "run-time failure";
}

void raise(FailureKind kind) { throw RunTimeFailure(kind); }

}  // namespace tav
