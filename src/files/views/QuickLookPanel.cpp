/*
 * Keeps one preview window in a function-local static and points it at whichever file was asked
 * for last. The first show builds the window and its preview; later calls pass the new path to the
 * same preview, then retitle and raise the window. The accessors read that same state, so the
 * pointers are null until a window exists.
 */
#include "files/views/QuickLookPanel.h"

#include "platform/SystemRoot.h"
#include "files/views/QuickLookPreview.h"
#include "ui/views/WindowPlacement.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>

namespace vantry {

namespace {

struct Shared {
    // Guarded pointers, because the window dies with its parent: they then turn null and the next
    // show builds a new one.
    QPointer<QWidget> window;
    QPointer<QuickLookPreview> preview;
    std::string path = homeFolder();
};

Shared& shared() {
    static Shared panel;
    return panel;
}

QString titleFor(const std::string& path) {
    // A path ending in a slash, such as /, has no file name, so the whole path is the title.
    const std::string name = std::filesystem::path(path).filename().string();
    return QString::fromStdString(name.empty() ? path : name);
}

}  // namespace

void QuickLookPanel::show(const std::string& path, QWidget* from) {
    Shared& panel = shared();
    panel.path = path;
    if (!panel.window) {
        // A tool window: it floats over the app and leaves the task bar alone.
        auto* window = new QWidget(from ? from->window() : nullptr, Qt::Tool);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(kWidth, kHeight);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        panel.preview = new QuickLookPreview(path, {}, window);
        layout->addWidget(panel.preview);
        panel.window = window;
    } else {
        panel.preview->setPath(path);
    }
    panel.window->setWindowTitle(titleFor(path));
    // Over the window it was asked from, inside that window's screen.
    if (!panel.window->isVisible()) {
        const QWidget* over = from ? from->window() : nullptr;
        const QSize size(kWidth, kHeight);
        // Only a hidden window is placed; one on screen stays where the user moved it. An owner
        // centred at (800, 500) gives (440, 230).
        const std::optional<QPoint> at =
            over ? std::optional(over->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2)) : std::nullopt;
        WindowPlacement::place(panel.window, {size, at, {}, {}});
    }
    panel.window->show();
    panel.window->raise();
    panel.window->activateWindow();
}

std::string QuickLookPanel::shownPath() { return shared().path; }

QWidget* QuickLookPanel::window() { return shared().window; }

QuickLookPreview* QuickLookPanel::preview() { return shared().preview; }

}  // namespace vantry
