#include "widget_calculator_window.h"

#include <cmath>

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "regional_dates.h"

namespace tav {

const char* inputBoxName(InputBox box) noexcept
{
    switch (box) {
    case InputBox::txts: return "txts";
    case InputBox::txta: return "txta";
    case InputBox::txtR: return "txtR";
    case InputBox::txtK: return "txtK";
    case InputBox::txtX: return "txtX";
    case InputBox::txtY: return "txtY";
    case InputBox::txtls1: return "txtls1";
    case InputBox::txtls2: return "txtls2";
    case InputBox::TxtZBJ: return "TxtZBJ";
    case InputBox::TxtYBJ: return "TxtYBJ";
    case InputBox::txti: return "txti";
    case InputBox::txtKf: return "txtKf";
    case InputBox::txtXf: return "txtXf";
    case InputBox::txtYf: return "txtYf";
    case InputBox::txtnam1: return "txtnam1";
    case InputBox::txtnam2: return "txtnam2";
    }
    return "";
}

const char* reportBoxName(ReportBox box) noexcept
{
    switch (box) {
    case ReportBox::txtkpt: return "txtkpt";
    case ReportBox::txtrlt: return "txtrlt";
    }
    return "";
}

QString reportBoxText(std::string_view text)
{
    QString lines = toQString(text);
    // Drops the CR of each CR LF in place, in one pass: a long stake table
    // is converted in a few milliseconds (a general replace costs ten times
    // as much).
    QChar* const data = lines.data();
    const qsizetype size = lines.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n') continue;
        data[kept++] = data[i];
    }
    lines.truncate(kept);
    return lines;
}

WidgetCalculatorWindow::WidgetCalculatorWindow(QWidget& form) : form_(form)
{
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const auto box = static_cast<InputBox>(i);
        inputs_[i] = form.findChild<QLineEdit*>(QString::fromLatin1(inputBoxName(box)));
        Q_ASSERT_X(inputs_[i] != nullptr, "WidgetCalculatorWindow", inputBoxName(box));
    }
    for (const ReportBox box : {ReportBox::txtkpt, ReportBox::txtrlt}) {
        auto*& edit = reports_[static_cast<std::size_t>(box)];
        edit = form.findChild<QPlainTextEdit*>(QString::fromLatin1(reportBoxName(box)));
        Q_ASSERT_X(edit != nullptr, "WidgetCalculatorWindow", reportBoxName(box));
    }
}

std::string WidgetCalculatorWindow::boxText(InputBox box) const
{
    return inputs_[static_cast<std::size_t>(box)]->text().toStdString();
}

QPlainTextEdit& WidgetCalculatorWindow::reportBox(ReportBox box) const
{
    return *reports_[static_cast<std::size_t>(box)];
}

void WidgetCalculatorWindow::replaceReportText(ReportBox box, std::string_view text)
{
    reportBox(box).setPlainText(reportBoxText(text));
}

void WidgetCalculatorWindow::appendToReport(ReportBox box, std::string_view text)
{
    // Inserted at the end of the document, never by rewriting the whole text:
    // a box holding a hundred thousand lines takes a short report as fast as
    // an empty one. One edit block, so the box is laid out once and one undo
    // takes the whole piece back.
    QTextCursor cursor(reportBox(box).document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(reportBoxText(text));
    cursor.endEditBlock();
}

void WidgetCalculatorWindow::showMessage(std::string_view title, std::string_view text)
{
    showModalMessage(form_, QMessageBox::NoIcon, toQString(title), toQString(text));
}

void WidgetCalculatorWindow::showWarning(std::string_view title, std::string_view text)
{
    showModalMessage(form_, QMessageBox::Warning, toQString(title), toQString(text));
}

void focusBoxToCorrect(QWidget& form, InputBox box)
{
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(inputBoxName(box)));
    if (edit == nullptr || !edit->isVisible() || !edit->isEnabled()) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

std::string WidgetCalculatorWindow::decimalSeparator() const
{
    return QLocale::system().decimalPoint().toStdString();
}

std::string WidgetCalculatorWindow::shortDate() const
{
    return regionalShortDate(QLocale::system(), QDate::currentDate()).toStdString();
}

std::optional<double> WidgetCalculatorWindow::parseRegionalNumber(std::string_view text) const
{
    bool ok = false;
    const double value = QLocale::system().toDouble(toQString(text), &ok);
    if (ok) return value;
    // A well-formed number beyond the range of a double comes back as an
    // infinity that is not ok; the calculation reports it as an overflow.
    if (std::isinf(value)) return value;
    return std::nullopt;
}

}  // namespace tav
