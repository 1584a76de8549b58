// The toolkit's own texts in the user's language. Run under zh_CN: the
// report boxes' standard context menu and the OK of a message box read in
// Chinese once the translations are loaded.

#include <memory>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "report_text_edit.h"
#include "translations.h"

namespace {

// Builds a fresh standard menu on each call, so the texts are those of the translators installed
// at that moment. The box must be a QPlainTextEdit, as the cast result is used without a check.
QStringList menuTexts(QWidget& box)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(&box);
    // The caller owns the menu Qt returns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts.append(action->text());
    return texts;
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void toolkitTextsInChinese();
};

void TranslationsTest::toolkitTextsInChinese()
{
    // The locale comes from the environment; under another one the test stops here.
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")),
             qPrintable(folder + QStringLiteral(" has no qtbase_zh_CN.qm: install qt6-translations-l10n")));

    tav::ReportTextEdit box;
    // Read before loading, so the later Chinese texts can only come from the load.
    const QStringList english = menuTexts(box);
    QVERIFY2(english.contains(QStringLiteral("&Copy\tCtrl+C")), qPrintable(english.join(QLatin1Char('|'))));

    QVERIFY(tav::loadToolkitTranslations(*QCoreApplication::instance()));

    const QStringList chinese = menuTexts(box);
    // Translation may change the wording but not the number of entries.
    QCOMPARE(chinese.size(), english.size());
    QVERIFY2(!chinese.contains(QStringLiteral("&Select All\tCtrl+A")), qPrintable(chinese.join(QLatin1Char('|'))));
    QVERIFY2(chinese.contains(QStringLiteral("复制(&C)\tCtrl+C")), qPrintable(chinese.join(QLatin1Char('|'))));

    // Created after the load, because the OK text is looked up when the button is made.
    QMessageBox message(QMessageBox::NoIcon, QStringLiteral("信息提示"), QStringLiteral("是否输入转向信息！"),
                        QMessageBox::Ok);
    QCOMPARE(message.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}

// Creates the application object that widgets and the load call need.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
