/*
 * Builds the shared panels as widgets the gallery can draw: one action sheet from made-up content
 * and three file previews from the gallery machine's home folder. The previews finish loading
 * through the event loop, so preview() shows its holder and pumps events before handing it back,
 * while the sheet is returned straight away.
 */
#include "gallery/QuickPanelsScreens.h"

#include "gallery/GalleryMachine.h"
#include "quicktools/views/QuickActionSheet.h"
#include "files/views/QuickLookPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <filesystem>

namespace vantry {

namespace {

// Used both to size the holder while it loads and as the catalogue size, so a preview is drawn at
// the size it was loaded for.
constexpr QSize kPreviewSize{720, 540};

QWidget* preview(const std::string& path) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    bool ready = false;
    auto* shown = new QuickLookPreview(path, [&ready](bool now) { ready = now; });
    column->addWidget(shown);
    // The holder is sized and shown before the wait, so the preview loads while visible and at its
    // final size.
    holder->resize(kPreviewSize);
    holder->show();
    QElapsedTimer waited;
    // Events are handled in slices of up to 20 ms until the preview reports ready. After 5000 ms
    // the wait ends anyway, and the holder is returned with whatever it shows by then.
    waited.start();
    while (!ready && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    holder->hide();
    return holder;
}

QWidget* actionSheet() {
    QuickActionSheetContent content;
    content.title = "Apps that start at login";
    content.hero = "Three apps start with you";
    content.heroDetail = "They add about 4 seconds to every start.";
    content.itemsLabel = "What Vantry counted";
    // The three items differ in what they carry: a detail with a button, a detail alone, and a
    // bare title.
    content.items = {
        {"1", "Files", std::string("Starts at login"), std::nullopt, std::nullopt, std::string("Keep"), [] {}},
        {"2", "Text Editor", std::string("Starts at login, 40 MB"), std::nullopt, std::nullopt, std::nullopt, {}},
        {"3", "Calculator", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
    };
    content.actionLabel = "Stop them starting";
    content.outcome = "You can turn them on again in Startup.";
    // This action and the link do nothing, so pressing them in the gallery changes no login item.
    content.action = [] {};
    content.linkTitle = "Open Startup";
    content.link = [] {};
    content.about = "Apps that start at login wait in the background until you need them. A few are worth it; "
                    "most can start when you open them.";
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new QuickActionSheet(std::move(content)));
    return holder;
}

}  // namespace

std::vector<Screen> quickPanelsScreens() {
    return {
        {"quicktools-action-sheet", [] { return actionSheet(); }, {480, 760}},
        {"quicktools-preview-image",
         [] {
             return preview(GalleryMachine::shared().home() + "/Pictures/Star map 01.png");
         },
         kPreviewSize},
        {"quicktools-preview-pdf",
         [] { return preview(GalleryMachine::shared().home() + "/Documents/Orrery user guide.pdf"); }, kPreviewSize},
        {"quicktools-preview-text",
         [] { return preview(GalleryMachine::shared().home() + "/Documents/Talk outline.txt"); }, kPreviewSize},
    };
}

}  // namespace vantry
