#pragma once

// Dates as the region writes them in its short form, but always with the
// year in four digits: a setting-out sheet is a record, and 22.12.26 may be
// read as any century. The region's order of day, month and year, its
// separators and its time of day are kept.

#include <QString>

class QDate;
class QDateTime;
class QLocale;

namespace tav {

// A date or date-and-time format of the toolkit with each two-digit year
// ("yy") written as a four-digit one ("yyyy"); quoted text is left alone.
[[nodiscard]] QString withFourDigitYear(const QString& format);

// The date in the region's short form, with a four-digit year.
[[nodiscard]] QString regionalShortDate(const QLocale& locale, const QDate& date);

// The date and time of day in the region's short form, with a four-digit year.
[[nodiscard]] QString regionalShortDateTime(const QLocale& locale, const QDateTime& moment);

}  // namespace tav
