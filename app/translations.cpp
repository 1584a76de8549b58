#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tav {

bool loadToolkitTranslations(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    // The first of the user's languages that has a file wins: zh_CN finds
    // qtbase_zh_CN.qm, de_AT falls back to qtbase_de.qm.
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace tav
