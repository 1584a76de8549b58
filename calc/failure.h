#pragma once

#include <exception>

#include "input_box.h"

namespace tav {

// The four kinds of run-time failure a calculation can stop with. There is no
// validation beyond the zero stake interval: every other bad input surfaces as
// one of these, raised exactly where the arithmetic goes wrong.
enum class FailureKind {
    Overflow,             // a 16-bit integer out of range, or an infinite/undefined real
    DivisionByZero,       // a finite non-zero number divided by zero
    TypeMismatch,         // a text that is not one number
    SubscriptOutOfRange,  // a run of stakes with a negative number of rows
};

// What the calculation was doing when it failed: reading one box, or
// computing one quantity of the curve. With the box it names, this is what
// the user is told to correct.
enum class FailureStep {
    Unplaced,              // outside any marked step (never in a whole press)
    ReadingBox,            // turning the box's text into a number
    TurningAngle,          // decoding the turning angle from packed DMS
    SpiralShifts,          // p1, p2 (shift of the circle), q1, q2 (tangent offsets)
    TangentLengths,        // T1, T2
    CurveLengths,          // Ly, L
    ExternalDistance,      // E
    MainPointChainages,    // KZH, KHY, KQZ, KYH, KHZ
    IncomingTangent,       // direction from the previous HZ point to the intersection point
    OutgoingTangent,       // direction from the intersection point toward HZ
    MainPointCoordinates,  // ZH, HY, YH, HZ
    TangentRun,            // stakes from the previous HZ point to ZH
    Spiral1Run,            // stakes from ZH to HY
    ArcRun,                // stakes from HY to YH
    Spiral2Run,            // stakes from YH to HZ
    NegativeStakeInterval, // counting stakes with a stake interval below 0
    StakeAzimuths,         // the stake azimuths in packed DMS
    SignedTurningAngle,    // any later step of a press whose turning angle was typed with a minus sign
};

// Why a box's text could not be read (ReadingBox only).
enum class TextProblem {
    None,             // the failure is not about a box's own text
    NotANumber,       // not one number as the strict rule reads numbers
    CutAtSeparator,   // the number would stop at a ',' or '.' that a digit follows
    TwoReadings,      // the box is read twice and the two readings differ
    BeyondInteger16,  // the number rounds outside -32768..32767
    BeyondDouble,     // a number too large to compute with
    OtherNotation,    // the number would stop at a sign of a notation this box does not take:
                      // a degree, minute or second sign, or a '+' outside the chainage boxes
    MalformedNotation,  // written in the box's own notation (degrees, minutes and seconds in the
                        // turning angle; K form in a chainage box) but not in a form it reads
};

struct FailureSite {
    FailureStep step = FailureStep::Unplaced;
    InputBox box = InputBox::txts;  // the box to correct first
    TextProblem problem = TextProblem::None;

    friend bool operator==(const FailureSite&, const FailureSite&) = default;
};

// A box whose text cannot be read, and why.
constexpr FailureSite readingBox(InputBox box, TextProblem problem) noexcept
{
    return {FailureStep::ReadingBox, box, problem};
}

// A quantity being computed, with the box it chiefly comes from.
constexpr FailureSite computing(FailureStep step, InputBox box) noexcept
{
    return {step, box, TextProblem::None};
}

// The one failure value, thrown where the failure arises and caught once by
// the calculate command. It carries its kind and its site.
class RunTimeFailure : public std::exception {
public:
    RunTimeFailure(FailureKind kind, FailureSite site) noexcept : kind_(kind), site_(site) {}
    [[nodiscard]] FailureKind kind() const noexcept { return kind_; }
    [[nodiscard]] const FailureSite& site() const noexcept { return site_; }
    [[nodiscard]] const char* what() const noexcept override;

private:
    FailureKind kind_;
    FailureSite site_;
};

// Marks what the calculation computes while the scope lives: a failure raised
// meanwhile on this thread, deep in the checked arithmetic, carries this site.
// Scopes nest; leaving one brings back the site of the one around it.
class FailureScope {
public:
    explicit FailureScope(FailureSite site) noexcept;
    ~FailureScope();
    FailureScope(const FailureScope&) = delete;
    FailureScope& operator=(const FailureScope&) = delete;
    FailureScope(FailureScope&&) = delete;
    FailureScope& operator=(FailureScope&&) = delete;

    // The calculation has gone on to the next quantity.
    void moveTo(FailureSite site) noexcept;

private:
    FailureSite outer_;
};

// The site of the innermost live scope on this thread (Unplaced outside all).
[[nodiscard]] FailureSite currentFailureSite() noexcept;

// Throws the failure at the current site.
[[noreturn]] void raise(FailureKind kind);

// Throws the failure at a site the raising code knows itself.
[[noreturn]] void raise(FailureKind kind, FailureSite site);

}  // namespace tav
