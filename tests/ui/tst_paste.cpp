// Pasting into the report boxes: whatever the clipboard holds, or when
// nothing owns it at all, the box keeps its reports and the window goes on.
//
// Runs twice: on the offscreen platform, and on a real X server (Xvfb) where
// clearing the clipboard leaves the selection without an owner, so that the
// keys and the middle button reach the box with no clipboard content at all.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "report_text_edit.h"
#include "window_under_test.h"

using tav::ReportTextEdit;
using tav::test::WindowUnderTest;

namespace {

enum class ClipboardHolds { NoOwner, EmptyContent, ImageOnly, Text, LargeText };
enum class PasteBy { CtrlV, ShiftInsert, MiddleButton, ContextMenu };

const QString kSmallText = QStringLiteral("K3+020\t4041133.369");

QString largeText()
{
    // Two megabytes of stake-table-like lines.
    QString line = QStringLiteral("3+020   4041133.369   495595.535     7.3727    4041134.000    495583.300\n");
    QString text;
    text.reserve(2'000'000);
    while (text.size() < 2'000'000) text.append(line);
    return text;
}

// Puts the state on both the clipboard and the X selection (which the middle
// button pastes from).
void setClipboard(ClipboardHolds holds)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !clipboard->supportsSelection()) continue;
        switch (holds) {
        case ClipboardHolds::NoOwner:
            clipboard->clear(mode);
            break;
        case ClipboardHolds::EmptyContent:
            clipboard->setMimeData(new QMimeData, mode);
            break;
        case ClipboardHolds::ImageOnly: {
            auto* data = new QMimeData;
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            data->setImageData(image);
            clipboard->setMimeData(data, mode);
            break;
        }
        case ClipboardHolds::Text:
            clipboard->setText(kSmallText, mode);
            break;
        case ClipboardHolds::LargeText:
            clipboard->setText(largeText(), mode);
            break;
        }
    }
    QCoreApplication::processEvents();
}

QString insertedText(ClipboardHolds holds)
{
    switch (holds) {
    case ClipboardHolds::NoOwner:
    case ClipboardHolds::EmptyContent:
    case ClipboardHolds::ImageOnly:
        return {};
    case ClipboardHolds::Text:
        return kSmallText;
    case ClipboardHolds::LargeText:
        return largeText();
    }
    return {};
}

// Opens the box's context menu and chooses Paste where it is offered.
void pasteFromContextMenu(QPlainTextEdit& box)
{
    bool menuSeen = false;
    QTimer::singleShot(50, &box, [&menuSeen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        menuSeen = true;
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste") && action->isEnabled()) {
                action->trigger();
                break;
            }
        }
        menu->close();
    });
    const QPoint inside = box.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, box.viewport()->mapToGlobal(inside));
    QApplication::sendEvent(box.viewport(), &event);
    QTRY_VERIFY(menuSeen);
}

void paste(QPlainTextEdit& box, PasteBy by)
{
    box.setFocus(Qt::OtherFocusReason);
    box.moveCursor(QTextCursor::End);
    switch (by) {
    case PasteBy::CtrlV:
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteBy::ShiftInsert:
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteBy::MiddleButton:
        // With nothing selected anywhere; the box pastes at the pointer.
        QTest::mouseClick(box.viewport(), Qt::MiddleButton, {}, box.viewport()->rect().bottomRight() - QPoint(4, 4));
        break;
    case PasteBy::ContextMenu:
        pasteFromContextMenu(box);
        break;
    }
    QCoreApplication::processEvents();
}

}  // namespace

Q_DECLARE_METATYPE(ClipboardHolds)
Q_DECLARE_METATYPE(PasteBy)

class PasteTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void missingClipboardContentIsRefused();
    void everyPasteKeepsTheReports_data();
    void everyPasteKeepsTheReports();

private:
    std::unique_ptr<WindowUnderTest> window_;
};

// What the toolkit hands the box when nothing owns the clipboard: no content
// at all. A plain text box dereferences it.
void PasteTest::missingClipboardContentIsRefused()
{
    auto* box = window_->find<ReportTextEdit>("txtkpt");
    QVERIFY(box != nullptr);
    box->setPlainText(QStringLiteral("report"));
    QVERIFY(!box->canInsertFromMimeData(nullptr));
    box->insertFromMimeData(nullptr);
    QCOMPARE(box->toPlainText(), QStringLiteral("report"));

    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QVERIFY(!box->canInsertFromMimeData(&image));
    box->insertFromMimeData(&image);
    QCOMPARE(box->toPlainText(), QStringLiteral("report"));

    // Rich text goes in as its plain text only.
    QMimeData html;
    html.setHtml(QStringLiteral("<b>bold</b>"));
    html.setText(QStringLiteral("bold"));
    box->moveCursor(QTextCursor::End);
    box->insertFromMimeData(&html);
    QCOMPARE(box->toPlainText(), QStringLiteral("reportbold"));
}

void PasteTest::everyPasteKeepsTheReports_data()
{
    QTest::addColumn<ClipboardHolds>("holds");
    QTest::addColumn<PasteBy>("by");
    QTest::addColumn<QString>("box");
    const struct {
        const char* name;
        ClipboardHolds holds;
    } states[] = {
        {"no owner", ClipboardHolds::NoOwner},       {"empty content", ClipboardHolds::EmptyContent},
        {"image only", ClipboardHolds::ImageOnly},   {"text", ClipboardHolds::Text},
        {"large text", ClipboardHolds::LargeText},
    };
    const struct {
        const char* name;
        PasteBy by;
    } ways[] = {
        {"Ctrl+V", PasteBy::CtrlV},
        {"Shift+Insert", PasteBy::ShiftInsert},
        {"middle button", PasteBy::MiddleButton},
        {"context menu", PasteBy::ContextMenu},
    };
    for (const auto& state : states) {
        for (const auto& way : ways) {
            for (const char* box : {"txtkpt", "txtrlt"}) {
                QTest::addRow("%s, %s, %s", state.name, way.name, box)
                    << state.holds << way.by << QString::fromLatin1(box);
            }
        }
    }
}

void PasteTest::everyPasteKeepsTheReports()
{
    QFETCH(ClipboardHolds, holds);
    QFETCH(PasteBy, by);
    QFETCH(QString, box);

    // Both boxes hold the example's reports, as after a press of 计算.
    window_->leaveStakeIntervalBox();
    window_->click("opn2");
    window_->click("cmd1");
    const QString mainPoints = window_->reportText("txtkpt");
    const QString stakes = window_->reportText("txtrlt");
    QVERIFY(!mainPoints.isEmpty() && !stakes.isEmpty());

    QPlainTextEdit* target = window_->report(box.toLatin1().constData());
    const QString before = target->toPlainText();
    setClipboard(holds);
    paste(*target, by);

    // The middle button pastes only where the platform has a selection.
    const bool pastes = by != PasteBy::MiddleButton || QGuiApplication::clipboard()->supportsSelection();
    const QString inserted = pastes ? insertedText(holds) : QString();
    const QString after = target->toPlainText();
    QCOMPARE(after.size(), before.size() + inserted.size());
    // The pasted text stands whole at one place (the middle button pastes at
    // the pointer), and everything the box held is still there around it.
    qsizetype at = 0;
    while (at < before.size() && after[at] == before[at]) ++at;
    QVERIFY(after.mid(at, inserted.size()) == inserted);
    QVERIFY(after.mid(at + inserted.size()) == before.mid(at));
    QCOMPARE(window_->reportText(box == QLatin1String("txtkpt") ? "txtrlt" : "txtkpt"),
             box == QLatin1String("txtkpt") ? stakes : mainPoints);

    // And the window goes on: another press appends another report.
    window_->click("cmd1");
    QVERIFY(window_->reportText("txtkpt").endsWith(mainPoints));
}

QTEST_MAIN(PasteTest)
#include "tst_paste.moc"
