// The settings are kept under the program's own organisation name, not the
// toolkit's "Unknown Organization", and what was kept there before is
// brought over.

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "program_identity.h"

class ProgramIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before any setting is read: the settings' folder is fixed then.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }

    void settingsLiveUnderTheProgramsOwnName()
    {
        {
            // Where the program kept its settings before it named itself.
            QSettings before(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Unknown Organization"),
                             QStringLiteral("tavrelov"));
            before.setValue(QStringLiteral("route/recentFiles"), QStringList{QStringLiteral("/tmp/road.csv")});
        }
        tav::setProgramIdentity();
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("tavrelov"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tavrelov"));
        const QSettings settings;
        QVERIFY2(!settings.fileName().contains(QStringLiteral("Unknown Organization")), qPrintable(settings.fileName()));
        QVERIFY2(settings.fileName().startsWith(config_.path() + QStringLiteral("/tavrelov/")),
                 qPrintable(settings.fileName()));
        QCOMPARE(settings.value(QStringLiteral("route/recentFiles")).toStringList(),
                 QStringList{QStringLiteral("/tmp/road.csv")});
    }

    // Once the program's own settings hold something, the old ones are left.
    void settingsOfTheProgramAreNotOverwritten()
    {
        {
            QSettings settings;
            settings.setValue(QStringLiteral("route/recentFiles"), QStringList{QStringLiteral("/tmp/new.csv")});
        }
        tav::setProgramIdentity();
        QCOMPARE(QSettings().value(QStringLiteral("route/recentFiles")).toStringList(),
                 QStringList{QStringLiteral("/tmp/new.csv")});
    }

private:
    QTemporaryDir config_;
};

QTEST_GUILESS_MAIN(ProgramIdentityTest)
#include "tst_program_identity.moc"
