// The program's own file and opening a file with the desktop's handler.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Full path of the running program; empty when it cannot be found.
std::u16string ProgramPath();
// The folder of the program, without a trailing separator. (Named apart
// from the GUI layer's narrow ProgramDir.)
std::u16string ProgramFolder();
// The caption of the application's message boxes: the name the application
// gave itself with SetAppName, or else the program file's name without its
// extension.
std::u16string AppName();
void SetAppName(std::u16string_view name);

// ProgramFolder() + "/" + fileName.
std::u16string FileNextToProgram(std::u16string_view fileName);

// Opens a file with the desktop's handler for its type (verb "open", shown
// normally): the toolkit's URL opener gets its file URL and, on a Linux
// desktop, starts xdg-open with it. False when the file is missing or no
// handler started; callers that ignore failures may.
bool ShellOpen(std::u16string_view path);

}  // namespace platform
