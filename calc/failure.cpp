/*
 * Keeps one current site per thread, which scopes set and restore, so that arithmetic deep in a
 * calculation can throw a failure without being handed its site.
 */
#include "failure.h"

namespace tav {

namespace {

// One calculation runs on one thread; each thread keeps its own site.
thread_local FailureSite currentSite;

}  // namespace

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

FailureScope::FailureScope(FailureSite site) noexcept : outer_(currentSite) { currentSite = site; }

// Also runs while a failure unwinds, so a handler outside the scope must read the site from the
// exception.
FailureScope::~FailureScope() { currentSite = outer_; }

void FailureScope::moveTo(FailureSite site) noexcept { currentSite = site; }

FailureSite currentFailureSite() noexcept { return currentSite; }

// The site is copied into the exception before unwinding restores the outer one.
void raise(FailureKind kind) { throw RunTimeFailure(kind, currentSite); }

void raise(FailureKind kind, FailureSite site) { throw RunTimeFailure(kind, site); }

}  // namespace tav
