// Saving onto a disk that is full or failing, through the real window and
// the plan window, for every format the program saves: the CASS .dat, CSV
// and P,N,E,Z,D point files, 导出 PDF…, 打印… to a file, the plan's PNG and
// SVG. The disk is made to fail by the preloaded shim (write, fsync or close
// failing with ENOSPC or EIO after a number of bytes, under and over the
// writer's buffer), and by a real tmpfs of 64 KiB filled up where the test
// may mount one, and the same mounted read-only. Each case: the old file
// whole, byte for byte; no temporary
// file left in the folder; the message naming the file and the reason.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

#include "atomic_file.h"
#include "export_actions.h"
#include "plan_window.h"
#include "window_under_test.h"

using tav::test::WindowUnderTest;

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

enum class Format { Cass, Csv, PointList, Pdf, PrintToFile, Png, Svg };

struct FormatInfo {
    Format format;
    const char* name;
    const char* extension;
};

constexpr FormatInfo kFormats[] = {
    {Format::Cass, "CASS .dat", ".dat"},     {Format::Csv, "CSV", ".csv"},
    {Format::PointList, "PNEZD .txt", ".txt"}, {Format::Pdf, "导出 PDF", ".pdf"},
    {Format::PrintToFile, "打印到文件", ".pdf"}, {Format::Png, "平面图 PNG", ".png"},
    {Format::Svg, "平面图 SVG", ".svg"},
};

// How large a calculation each size class presses: the example at its
// stake interval of 10 (point files of 12-14 KB), every metre (over 100 KB),
// or a curve of 100 km radius with spirals of 32.76 km every 5 m (point
// files of some MB), its previous HZ point 83,164 m before the intersection
// point on the incoming straight, its chainage and coordinates agreeing.
enum class Press { Example, ExampleEveryMetre, LongCurve };

struct SizeClass {
    const char* name;
    qint64 faultAfter;  // bytes the disk takes before it fails
    Press press;
};

constexpr SizeClass kSizeClasses[] = {
    {"100 B", 100, Press::Example},
    {"20 KB", 20 * 1024, Press::ExampleEveryMetre},
    {"2 MB", 2 * 1024 * 1024, Press::LongCurve},
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool writeOld(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The shim's settings for the next save; cleared by clearFault.
void setFault(const QString& folder, const char* call, const char* errorName, qint64 after)
{
    qputenv("TAVRELOV_FAULT_CALL", call);
    qputenv("TAVRELOV_FAULT_ERRNO", errorName);
    qputenv("TAVRELOV_FAULT_AFTER", QByteArray::number(after));
    qputenv("TAVRELOV_FAULT_FOLDER", QFile::encodeName(folder));
}

void clearFault() { qunsetenv("TAVRELOV_FAULT_FOLDER"); }

QString reasonOf(const char* errorName) { return errorName == QByteArray("EIO") ? qs("输入/输出错误") : qs("磁盘已满"); }

}  // namespace

Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Press)

class FullDiskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failingDiskKeepsTheOldFile_data();
    void failingDiskKeepsTheOldFile();
    void longNameIsReplacedAndKeptOnAFullDisk_data();
    void longNameIsReplacedAndKeptOnAFullDisk();
    void filledTmpfsKeepsTheOldFile_data();
    void filledTmpfsKeepsTheOldFile();
    void readOnlyMountNamesTheReason_data();
    void readOnlyMountNamesTheReason();

private:
    void press(Press size);
    // Saves the last press in the format at `path`, through the dialogs as
    // the user reaches them.
    void save(Format format, const QString& path);
    // Saves at `path` expecting the message of a failed write with `reason`.
    void saveExpectingFailure(Format format, const QString& path, const QString& reason);

    std::unique_ptr<WindowUnderTest> window_;
    std::unique_ptr<QTemporaryDir> scratch_;
    QString saveAnswer_;
    QString printAnswer_;
};

void FullDiskTest::initTestCase()
{
    // Without the shim every fault case would pass for the wrong reason.
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("full_disk_shim")),
             "run with LD_PRELOAD=libtavrelov_full_disk_shim.so (ctest sets it)");
}

void FullDiskTest::init()
{
    clearFault();
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    window_ = std::make_unique<WindowUnderTest>();
    tav::ExportDialogs dialogs;
    dialogs.askSaveFileName = [this](QWidget&, const tav::SaveFileRequest&) {
        return std::optional<tav::SaveFileChoice>(tav::SaveFileChoice{saveAnswer_, 0});
    };
    dialogs.askPrinter = [this](QWidget&, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printAnswer_);
        return true;
    };
    dialogs.showPrintPreview = [](QWidget&, QPrinter&, const std::function<void(QPrinter&)>&) { return true; };
    tav::attachExportActions(window_->form(), dialogs);
    tav::attachPlanView(window_->form());
    tav::PlanWindow& plan = tav::openPlanWindow(window_->form());
    plan.setDialogs(dialogs);
    plan.resize(1000, 720);
}

void FullDiskTest::cleanup()
{
    clearFault();
    window_->finish();
    window_.reset();
    scratch_.reset();
}

void FullDiskTest::press(Press size)
{
    if (size == Press::LongCurve) {
        const QList<std::pair<const char*, const char*>> longest = {
            {"txtR", "100000"}, {"txtls1", "32760"}, {"txtls2", "32760"},   {"txta", "37.2817"},
            {"txtK", "200000"}, {"txtX", "100000"},  {"txtY", "500000"},    {"txtKf", "116836"},
            {"txtXf", "16836"},     {"txtYf", "500000"},
        };
        for (const auto& [box, text] : longest) window_->box(box)->setText(QString::fromLatin1(text));
        window_->box("txts")->setText(QStringLiteral("5"));
    } else if (size == Press::ExampleEveryMetre) {
        window_->box("txts")->setText(QStringLiteral("1"));
    }
    window_->leaveStakeIntervalBox();
    window_->click("opn2");
    window_->click("cmd1");
    QVERIFY(window_->form().lastResult() != nullptr);
    QCoreApplication::processEvents();
}

void FullDiskTest::save(Format format, const QString& path)
{
    saveAnswer_ = path;
    printAnswer_ = path;
    switch (format) {
    case Format::Cass:
    case Format::Csv:
    case Format::PointList:
        // The name's extension says the format.
        window_->form().findChild<QAction*>(QString::fromLatin1(tav::kExportPointsAction))->trigger();
        break;
    case Format::Pdf: window_->form().findChild<QAction*>(QString::fromLatin1(tav::kExportPdfAction))->trigger(); break;
    case Format::PrintToFile:
        window_->form().findChild<QAction*>(QString::fromLatin1(tav::kPrintReportsAction))->trigger();
        break;
    case Format::Png: tav::openPlanWindow(window_->form()).savePng(); break;
    case Format::Svg: tav::openPlanWindow(window_->form()).saveSvg(); break;
    }
}

void FullDiskTest::saveExpectingFailure(Format format, const QString& path, const QString& reason)
{
    const qsizetype before = window_->boxes().seenCount();
    if (format == Format::PrintToFile) {
        window_->boxes().expect(qs(tav::kPrintFailedTitle), QStringLiteral("无法打印到“%1”：%2").arg(path, reason));
    } else {
        window_->boxes().expect(qs(tav::kWriteFailedTitle), QStringLiteral("无法写入文件“%1”：%2").arg(path, reason));
    }
    save(format, path);
    QTRY_COMPARE(window_->boxes().seenCount(), before + 1);
}

void FullDiskTest::failingDiskKeepsTheOldFile_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Press>("size");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<qint64>("after");
    for (const FormatInfo& f : kFormats) {
        for (const SizeClass& c : kSizeClasses) {
            for (const char* error : {"ENOSPC", "EIO"}) {
                if (c.press == Press::LongCurve && QByteArray(error) == "EIO") continue;  // one run of the long curve
                QTest::addRow("%s, write fails after %s, %s", f.name, c.name, error)
                    << f.format << qs(f.extension) << c.press << QByteArray("write") << QByteArray(error)
                    << c.faultAfter;
            }
        }
        QTest::addRow("%s, fsync fails, EIO", f.name)
            << f.format << qs(f.extension) << Press::Example << QByteArray("fsync") << QByteArray("EIO") << qint64(0);
        QTest::addRow("%s, fsync fails, ENOSPC", f.name) << f.format << qs(f.extension) << Press::Example
                                                         << QByteArray("fsync") << QByteArray("ENOSPC") << qint64(0);
        QTest::addRow("%s, close fails, EIO", f.name)
            << f.format << qs(f.extension) << Press::Example << QByteArray("close") << QByteArray("EIO") << qint64(0);
    }
}

void FullDiskTest::failingDiskKeepsTheOldFile()
{
    QFETCH(Format, format);
    QFETCH(QString, extension);
    QFETCH(Press, size);
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, error);
    QFETCH(qint64, after);
    press(size);

    // The whole file, written where nothing fails, shows how large it is.
    const QString whole = QDir(scratch_->path()).filePath(QStringLiteral("whole") + extension);
    save(format, whole);
    const qint64 wholeSize = QFileInfo(whole).size();
    QVERIFY2(wholeSize > 0, "the file was not written where nothing fails");
    if (call == "write" && wholeSize <= after) {
        QSKIP(qPrintable(QStringLiteral("the file is %1 bytes, not over the fault point of %2").arg(wholeSize).arg(after)));
    }

    QTemporaryDir folderDir;
    const QString folder = folderDir.path();
    const QString path = QDir(folder).filePath(QStringLiteral("keep") + extension);
    const QByteArray old = "the old file, which must stay\r\n";
    QVERIFY(writeOld(path, old));
    setFault(folder, call.constData(), error.constData(), after);
    saveExpectingFailure(format, path, reasonOf(error.constData()));
    clearFault();

    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(folder), QStringList{QFileInfo(path).fileName()});

    // A new name on the same failing disk leaves no file at all.
    const QString fresh = QDir(folder).filePath(QStringLiteral("new") + extension);
    setFault(folder, call.constData(), error.constData(), after);
    saveExpectingFailure(format, fresh, reasonOf(error.constData()));
    clearFault();
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(entries(folder), QStringList{QFileInfo(path).fileName()});
}

void FullDiskTest::longNameIsReplacedAndKeptOnAFullDisk_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("extension");
    for (const FormatInfo& f : kFormats) QTest::addRow("%s", f.name) << f.format << qs(f.extension);
}

// A name of 250 bytes (82 Chinese characters and the extension) is saved
// twice, each time whole; on a full disk the second file stays.
void FullDiskTest::longNameIsReplacedAndKeptOnAFullDisk()
{
    QFETCH(Format, format);
    QFETCH(QString, extension);
    press(Press::Example);
    QTemporaryDir folderDir;
    const QString name = QString(82, QChar(0x6869)) + extension;  // 桩 x 82
    QCOMPARE(QFile::encodeName(name).size(), 250);
    const QString path = QDir(folderDir.path()).filePath(name);

    save(format, path);
    const QByteArray first = readAll(path);
    QVERIFY(!first.isEmpty());
    QVERIFY(writeOld(path, "an older file\r\n"));
    save(format, path);
    const QByteArray second = readAll(path);
    QCOMPARE(second.size(), first.size());
    QCOMPARE(entries(folderDir.path()), QStringList{name});

    setFault(folderDir.path(), "write", "ENOSPC", 100);
    saveExpectingFailure(format, path, qs("磁盘已满"));
    clearFault();
    QCOMPARE(readAll(path), second);
    QCOMPARE(entries(folderDir.path()), QStringList{name});
}

void FullDiskTest::filledTmpfsKeepsTheOldFile_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<qint64>("free");
    for (const FormatInfo& f : kFormats) {
        QTest::addRow("%s, full", f.name) << f.format << qs(f.extension) << qint64(0);
        QTest::addRow("%s, 8 KiB free", f.name) << f.format << qs(f.extension) << qint64(8 * 1024);
    }
}

// A real small disk: a tmpfs of 64 KiB, filled up but for `free` bytes.
void FullDiskTest::filledTmpfsKeepsTheOldFile()
{
    QFETCH(Format, format);
    QFETCH(QString, extension);
    QFETCH(qint64, free);
    press(Press::Example);
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0) {
        QSKIP(qPrintable(QStringLiteral("mounting a 64 KiB tmpfs was refused (%1): the shim cases above stand")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    }
    const auto unmount = qScopeGuard([&where] { ::umount(where.constData()); });
    const QString folder = mountPoint.path();
    const QString path = QDir(folder).filePath(QStringLiteral("keep") + extension);
    QVERIFY(writeOld(path, "old\n"));
    {
        // Fill the disk as dd would, then give back what is to be free.
        QFile fill(QDir(folder).filePath(QStringLiteral("fill")));
        QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size()) {
        }
        fill.close();
        if (free > 0) QVERIFY(fill.resize(std::max<qint64>(0, fill.size() - free)));
    }
    saveExpectingFailure(format, path, qs("磁盘已满"));
    QCOMPARE(readAll(path), QByteArray("old\n"));
    QStringList expected{QStringLiteral("fill"), QFileInfo(path).fileName()};
    expected.sort();
    QCOMPARE(entries(folder), expected);
}

void FullDiskTest::readOnlyMountNamesTheReason_data() { longNameIsReplacedAndKeptOnAFullDisk_data(); }

// A file system mounted read-only: 只读文件系统 in the message (print to a
// file used to say only "无法打印到“…”"), the old file as it was.
void FullDiskTest::readOnlyMountNamesTheReason()
{
    QFETCH(Format, format);
    QFETCH(QString, extension);
    press(Press::Example);
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0) {
        QSKIP(qPrintable(QStringLiteral("mounting a tmpfs was refused (%1): the shim cases above stand")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    }
    const auto unmount = qScopeGuard([&where] { ::umount(where.constData()); });
    const QString path = QDir(mountPoint.path()).filePath(QStringLiteral("keep") + extension);
    QVERIFY(writeOld(path, "old\n"));
    QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0);
    saveExpectingFailure(format, path, qs("只读文件系统"));
    QCOMPARE(readAll(path), QByteArray("old\n"));
    QCOMPARE(entries(mountPoint.path()), QStringList{QFileInfo(path).fileName()});
}

QTEST_MAIN(FullDiskTest)
#include "tst_full_disk.moc"
