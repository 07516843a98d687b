// What the documents need from the application shell, which sits above them: the menus that every
// main window carries, the help viewer, and whether windows are shown at all (not in the batch mode).
#pragma once

#include <functional>

class QMainWindow;
class QObject;

namespace ShellHooks {

void setMenuInstaller(std::function<void(QMainWindow*)> installer);
// Gives the window the application's menus (does nothing until the shell installed them).
void installMenus(QMainWindow* window);

void setHelpHandler(std::function<void(QObject* sender)> handler);
// Opens the manual at the page of the sender's kind.
void openHelp(QObject* sender);

// False in the batch mode: documents make their windows but never show them.
void setWindowsShown(bool shown);
bool windowsShown();

} // namespace ShellHooks
