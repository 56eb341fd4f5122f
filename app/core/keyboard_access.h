// What the program says when a keyboard is there but will not open for it:
// the system refuses this user its node (the udev rule that grants the
// logged-in user access is missing or not applied yet), or another Korvane
// holds it. Each text goes to a message box and, as it is, to standard
// error. Qt-free, so that a command-line tool can say the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The rule's file name, and the folders udev reads rules from. The package
// puts the rule into /usr/lib/udev/rules.d.
inline constexpr char KEYBOARD_RULE_NAME[] = "70-korvane.rules";
std::vector<std::string> UdevRuleFolders();

// Where the install put the rule, found from the program's folder (ending in
// '/'): <prefix>/bin/ → <prefix>/lib/udev/rules.d/70-korvane.rules. The build
// folder copies it to the same place beside its bin/.
std::string InstalledKeyboardRule(const std::string& programDir);

// How a denied keyboard gets its access: the rule already lies in a folder
// udev reads (a package installed it; the keyboard must come again for it to
// apply), or the rule must first be copied there from `rule`.
struct KeyboardRuleState {
  bool inUdevFolder = false;
  std::string rule;  // InstalledKeyboardRule: what the commands copy
};
KeyboardRuleState FindKeyboardRule(const std::string& programDir, const std::vector<std::string>& udevFolders);

// The denied text for a rule state: that the keyboard was found, its node,
// that its access rule is missing or not applied yet, and what to do. The
// rule's path is written with `home` as "~" and quoted for the shell where
// it has to be; each command stands on a line of its own.
std::u16string KeyboardDeniedText(std::string_view language, const std::string& node, const KeyboardRuleState& state,
                                  const std::string& home);
// The same for this system: the program's own folder, udev's folders and
// the user's home ($HOME).
std::u16string KeyboardDeniedText(std::string_view language, const std::string& node);

// How many of a text's last lines are commands for the user to type (each
// begins with "sudo "): a message box shows them whole, apart from the rest.
int KeyboardCommandLines(std::u16string_view text);

// The keyboard is held by another Korvane program (this user's own or
// another's): close it first.
std::u16string KeyboardInUseText(std::string_view language);

// A text on standard error in UTF-8, ending its line: a program started
// from a terminal says there why it ends.
void WriteToStandardError(std::u16string_view text);
