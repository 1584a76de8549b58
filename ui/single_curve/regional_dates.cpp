/*
 * Formats dates through the locale's own short pattern after widening its two-digit year, so both
 * formatters share one rewrite.
 */
#include "regional_dates.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace tav {

QString withFourDigitYear(const QString& format)
{
    QString out;
    out.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        // A doubled quote inside quoted text toggles twice, so the state stays right.
        if (c == u'\'') {
            quoted = !quoted;
            out.append(c);
            ++i;
            continue;
        }
        if (quoted || c != u'y') {
            out.append(c);
            ++i;
            continue;
        }
        // The whole run is measured first, so yyyy passes unchanged and only a run of exactly two
        // grows: d.M.yy becomes d.M.yyyy.
        qsizetype run = 0;
        while (i + run < format.size() && format.at(i + run) == u'y') ++run;
        out.append(run == 2 ? QStringLiteral("yyyy") : QString(run, u'y'));
        i += run;
    }
    return out;
}

QString regionalShortDate(const QLocale& locale, const QDate& date)
{
    return locale.toString(date, withFourDigitYear(locale.dateFormat(QLocale::ShortFormat)));
}

QString regionalShortDateTime(const QLocale& locale, const QDateTime& moment)
{
    return locale.toString(moment, withFourDigitYear(locale.dateTimeFormat(QLocale::ShortFormat)));
}

}  // namespace tav
