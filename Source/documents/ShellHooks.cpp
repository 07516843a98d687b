/*
 * Holds the shell's two callbacks and the window flag for the whole process. Each sits in a static
 * behind an accessor that returns a reference, so setters and callers share one slot. Windows
 * count as shown until setWindowsShown says otherwise.
 */
#include "ShellHooks.h"

namespace {
std::function<void(QMainWindow*)>& menuInstaller() {
    static std::function<void(QMainWindow*)> f;
    return f;
}
std::function<void(QObject*)>& helpHandler() {
    static std::function<void(QObject*)> f;
    return f;
}
bool& shown() {
    static bool s = true;
    return s;
}
} // namespace

void ShellHooks::setMenuInstaller(std::function<void(QMainWindow*)> installer) {
    menuInstaller() = std::move(installer);
}

void ShellHooks::installMenus(QMainWindow* window) {
    if (menuInstaller() && window)
        menuInstaller()(window);
}

void ShellHooks::setHelpHandler(std::function<void(QObject*)> handler) {
    helpHandler() = std::move(handler);
}

void ShellHooks::openHelp(QObject* sender) {
    // An empty std::function would throw when called.
    if (helpHandler())
        helpHandler()(sender);
}

void ShellHooks::setWindowsShown(bool s) {
    shown() = s;
}

bool ShellHooks::windowsShown() {
    return shown();
}
