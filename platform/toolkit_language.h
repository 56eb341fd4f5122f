// The toolkit's own words in the program's language: the buttons of its
// message boxes, its file and colour dialogs, an edit's menu. They come from
// the toolkit's translation for that language ("qtbase_<locale>.qm" in its
// translations folder); where there is none, its English stays, and nothing
// is said. The program says which language is current; the translation is
// loaded only once a box, a dialog or an edit's menu first needs it, so that
// neither the first frame nor a language switch waits for it. No Qt here.
#pragma once

#include <string>

namespace platform {

// The language of the toolkit's words: a locale as its translations are
// named ("ko", "zh_CN"); empty for its own English. The translation for it
// is in place before the next box, dialog or edit's menu opens.
void SetToolkitLanguage(const std::string& locale);

// Puts the translation of the language last set in place now, when it is
// not yet: the platform does it before each box and dialog it opens.
void LoadToolkitLanguage();

// Where the translations are looked for: the toolkit's translations folder,
// or `folder` when not empty (tests).
void SetToolkitTranslationsFolder(const std::string& folder);

}  // namespace platform
