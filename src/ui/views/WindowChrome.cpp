/*
 * Reads and writes a window's chrome, kept partly in dynamic properties and partly in the real
 * toolbars. fullBleed changes only a copy, so nothing shows until that is passed to write.
 */
#include "ui/views/WindowChrome.h"

#include <QToolBar>
#include <QVariant>
#include <QWidget>

namespace vantry {

namespace {

constexpr const char* kTitlebarTransparent = "vantry.titlebarTransparent";
constexpr const char* kFullSizeContent = "vantry.fullSizeContent";
constexpr const char* kTitleVisible = "vantry.titleVisible";

// Direct children only, so a toolbar nested inside the window's content is left alone.
QList<QToolBar*> toolbarsOf(const QWidget* window) {
    return window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

WindowChrome WindowChrome::read(const QWidget* window) {
    WindowChrome chrome;
    chrome.titlebarTransparent = window->property(kTitlebarTransparent).toBool();
    chrome.fullSizeContent = window->property(kFullSizeContent).toBool();
    const QVariant title = window->property(kTitleVisible);
    // A property never set reads as invalid and would convert to false, while a title counts as
    // shown by default.
    chrome.titleVisible = title.isValid() ? title.toBool() : true;
    const QList<QToolBar*> toolbars = toolbarsOf(window);
    // isHidden() rather than isVisible(), which would be false for each toolbar while the window
    // itself is not shown.
    if (!toolbars.isEmpty()) chrome.toolbarVisible = !toolbars.front()->isHidden();
    return chrome;
}

void WindowChrome::write(QWidget* window, const WindowChrome& chrome) {
    window->setProperty(kTitlebarTransparent, chrome.titlebarTransparent);
    window->setProperty(kFullSizeContent, chrome.fullSizeContent);
    window->setProperty(kTitleVisible, chrome.titleVisible);
    if (!chrome.toolbarVisible) return;
    for (QToolBar* toolbar : toolbarsOf(window)) toolbar->setVisible(*chrome.toolbarVisible);
}

WindowChrome WindowChrome::fullBleed() const {
    WindowChrome chrome = *this;
    chrome.titlebarTransparent = true;
    chrome.fullSizeContent = true;
    chrome.titleVisible = false;
    // Tests whether there is a toolbar value, not whether it is true; an absent one stays absent
    // and write then skips the toolbars.
    if (chrome.toolbarVisible) chrome.toolbarVisible = false;
    return chrome;
}

}  // namespace vantry
