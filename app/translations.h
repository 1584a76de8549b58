#pragma once

// The toolkit's own texts (the boxes' context menu, the buttons of a message
// box) in the user's language, from the toolkit's translations folder. On
// Debian the package qt6-translations-l10n ships them; without it, or for a
// language it has not, they stay English.

class QCoreApplication;

namespace tav {

// Installs the toolkit's translation for the system's languages on
// `application`; true when one was found.
bool loadToolkitTranslations(QCoreApplication& application);

}  // namespace tav
