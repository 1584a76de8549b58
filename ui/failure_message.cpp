#include "failure_message.h"

namespace tav {

std::string_view failureMessage(FailureKind kind) noexcept
{
    // No default: a new kind of failure must get its own text here, and the
    // compiler says so (-Wswitch).
    switch (kind) {
    case FailureKind::Overflow:
        return "运行时错误 '6':\n\n溢出";
    case FailureKind::SubscriptOutOfRange:
        return "运行时错误 '9':\n\n下标越界";
    case FailureKind::DivisionByZero:
        return "运行时错误 '11':\n\n除数为零";
    case FailureKind::TypeMismatch:
        return "运行时错误 '13':\n\n类型不匹配";
    }
    // Only reached with a value outside the enumeration.
    return "运行时错误";
}

}  // namespace tav
