// A thousand presses of the calculate button in the real window, with the
// clear button pressed between some of them: every report appended is the
// same as the first, and the memory in use comes back to where it was once
// the boxes are cleared.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>

#include "window_under_test.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVRELOV_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRELOV_SOAK_ASAN 1
#endif
#endif

#ifdef TAVRELOV_SOAK_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program holds on the heap right now. Under AddressSanitizer its
// allocator counts them (freed blocks waiting in its quarantine excluded);
// otherwise the C library's allocator does.
double heapInUseMb()
{
#ifdef TAVRELOV_SOAK_ASAN
    const auto bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    const auto bytes = static_cast<double>(info.uordblks + info.hblkhd);
#endif
    return bytes / (1024.0 * 1024.0);
}

// Resident set size, for the log: it also holds memory the allocator keeps
// for reuse, so it is shown but not bounded.
double residentMb()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    if (read != 2) return -1;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

constexpr int kPresses = 1000;
// How many reports the boxes gather before the next clear, in turn: the
// boxes are cleared after 1, 5, 25 and 50 presses, again and again.
constexpr std::array<int, 4> kReportsBeforeClear = {1, 5, 25, 50};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void thousandPressesAppendTheSameReportsInFlatMemory();
};

void SoakTest::thousandPressesAppendTheSameReportsInFlatMemory()
{
    tav::test::WindowUnderTest window;
    QAbstractButton* calculate = window.button("cmd1");
    QAbstractButton* clear = window.button("cmd2");
    QAbstractButton* rightTurn = window.button("opn2");
    if (calculate == nullptr || clear == nullptr || rightTurn == nullptr) QFAIL("cmd1, cmd2 or opn2 missing");

    // The buttons are pressed by their click(), which leaves the focus in the
    // stake interval box, so the turn prompt never comes; any other box (a
    // failure report) is an error of the test, answered by the watcher.
    rightTurn->click();
    QCOMPARE(window.box("txti")->text(), QStringLiteral("1"));

    const auto press = [&] {
        calculate->click();
        QCoreApplication::processEvents();
    };
    const auto clearBoxes = [&] {
        clear->click();
        QCoreApplication::processEvents();
    };

    // Warm up: the first presses fill the toolkit's caches (fonts, layouts).
    for (int i = 0; i < 20; ++i) press();
    clearBoxes();
    const QDate day = QDate::currentDate();
    const double heapAtStart = heapInUseMb();
    const double residentAtStart = residentMb();

    press();
    const QString mainPoints = window.reportText("txtkpt");
    const QString stakeTable = window.reportText("txtrlt");
    QCOMPARE(mainPoints.count(QLatin1Char('\n')), 8);
    QVERIFY2(stakeTable.count(QLatin1Char('\n')) > 100, "the example's stake table has over a hundred lines");

    QString expectedMainPoints = mainPoints;
    QString expectedStakeTable = stakeTable;
    int held = 1;
    std::size_t clearTurn = 0;
    double heapAtHalf = 0;
    double heapHighest = 0;
    for (int presses = 1; presses < kPresses;) {
        if (held == kReportsBeforeClear[clearTurn % kReportsBeforeClear.size()]) {
            heapHighest = std::max(heapHighest, heapInUseMb());
            clearBoxes();
            QVERIFY(window.reportText("txtkpt").isEmpty());
            QVERIFY(window.reportText("txtrlt").isEmpty());
            expectedMainPoints.clear();
            expectedStakeTable.clear();
            held = 0;
            ++clearTurn;
            if (heapAtHalf == 0 && presses >= kPresses / 2) heapAtHalf = heapInUseMb();
        }
        press();
        ++presses;
        ++held;
        expectedMainPoints += mainPoints;
        expectedStakeTable += stakeTable;
        if (QDate::currentDate() != day) QSKIP("the date changed during the run; the stake tables differ by it");
        QVERIFY2(window.reportText("txtkpt") == expectedMainPoints,
                 qPrintable(QStringLiteral("press %1: the main point box is not %2 copies of the first report")
                                .arg(presses)
                                .arg(held)));
        QVERIFY2(window.reportText("txtrlt") == expectedStakeTable,
                 qPrintable(QStringLiteral("press %1: the stake table box is not %2 copies of the first table")
                                .arg(presses)
                                .arg(held)));
    }
    clearBoxes();
    // The test's own copies of what the boxes held go too, before measuring.
    expectedMainPoints.clear();
    expectedStakeTable.clear();
    const double heapAtEnd = heapInUseMb();

    std::printf("soak: %d presses, %zu clears; heap in use %.2f MB after warm-up, %.2f MB at half way, "
                "%.2f MB at the end (boxes cleared), %.2f MB at most with reports held; "
                "resident %.1f MB -> %.1f MB\n",
                kPresses, clearTurn + 1, heapAtStart, heapAtHalf, heapAtEnd, heapHighest, residentAtStart,
                residentMb());
    // The boxes are empty again: what is left is the window itself. A whole
    // stake table kept per press would be 13 MB over the run; a kilobyte
    // kept per press would show as half a megabyte over the second half.
    QVERIFY2(heapAtEnd - heapAtStart < 5.0, "memory in use grew by 5 MB or more over 1000 presses");
    QVERIFY2(heapAtEnd - heapAtHalf < 0.5, "memory in use still growing over the second 500 presses");
    window.finish();
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
