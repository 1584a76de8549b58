#include "program_identity.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace tav {

void setProgramIdentity()
{
    const QString name = QStringLiteral("tavrelov");
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setOrganizationName(name);
    // As the desktop's metadata names the program (org.tavrelov.Tavrelov).
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrelov.org"));

    // Without an organisation name the toolkit kept the settings (the route
    // window's recent files) under this one: they are taken over once, while
    // the program's own are still empty, so nothing a user set is lost.
    QSettings settings;
    if (!settings.allKeys().isEmpty()) return;
    const QSettings before(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Unknown Organization"), name);
    const QStringList keys = before.allKeys();
    for (const QString& key : keys) settings.setValue(key, before.value(key));
}

}  // namespace tav
