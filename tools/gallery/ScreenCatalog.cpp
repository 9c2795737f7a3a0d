/*
 * Collects every group's screens into one list, builds a page from an entry in a light or dark
 * scheme, and saves the pages as PNG files. An entry holds a function rather than a widget, so a
 * page comes into being only when build() calls that function. renderAll() walks the list in
 * order, building, showing, grabbing and deleting one page at a time. Building needs a running
 * QApplication, since the pages are widgets.
 */
#include "gallery/ScreenCatalog.h"

#include "gallery/AppsScreens.h"
#include "gallery/AIScreens.h"
#include "gallery/AskScreens.h"
#include "gallery/BrowsersScreens.h"
#include "gallery/DevicesScreens.h"
#include "gallery/ToolboxScreens.h"
#include "gallery/CheckupScreens.h"
#include "gallery/CleanScreens.h"
#include "gallery/LeftoversScreens.h"
#include "gallery/DocketScreens.h"
#include "gallery/DiskBrowserScreens.h"
#include "gallery/DiskDocumentsScreens.h"
#include "gallery/DiskNewScanScreens.h"
#include "gallery/DiskQuickLookScreens.h"
#include "gallery/QuickPanelsScreens.h"
#include "gallery/DiskScreens.h"
#include "gallery/FeedbackScreens.h"
#include "gallery/FilesScreens.h"
#include "gallery/GalleryMachine.h"
#include "gallery/KitCollectionsGallery.h"
#include "gallery/KitControlsGallery.h"
#include "gallery/KitGallery.h"
#include "gallery/KitMotionGallery.h"
#include "gallery/KitPiecesGallery.h"
#include "gallery/KitRowsGallery.h"
#include "gallery/KitWorkingGallery.h"
#include "gallery/NetworkScreens.h"
#include "gallery/NotchScreens.h"
#include "gallery/DeveloperScreens.h"
#include "gallery/OverviewBodiesGallery.h"
#include "gallery/OverviewBoardGallery.h"
#include "gallery/OverviewCardsGallery.h"
#include "gallery/OverviewScreens.h"
#include "gallery/OverviewSheetScreens.h"
#include "gallery/RunningBoardScreens.h"
#include "gallery/RunningScreens.h"
#include "gallery/OnboardingScreens.h"
#include "gallery/PopoverScreens.h"
#include "gallery/SettingsScreens.h"
#include "gallery/ShellScreens.h"
#include "gallery/ScreenshotScreens.h"
#include "gallery/SystemScreens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <memory>

namespace vantry {

// The list is filled once, on the first call, and the same vector is returned by reference from
// then on. It is const and lives until the program ends, so callers may keep references to its
// entries.
const std::vector<Screen>& ScreenCatalog::screens() {
    static const std::vector<Screen> list = [] {
        // The empty third value is a default QSize, which counts as empty, so build() takes these
        // pages' size from their own size hint.
        std::vector<Screen> screens{
            {"kit-gallery", [] { return new KitGallery; }, {}},
            {"kit-controls", [] { return new KitControlsGallery; }, {}},
            {"kit-motion", [] { return new KitMotionGallery; }, {}},
            {"kit-rows", [] { return new KitRowsGallery; }, {}},
            {"kit-collections", [] { return new KitCollectionsGallery; }, {}},
            {"kit-pieces", [] { return new KitPiecesGallery; }, {}},
            {"kit-working", [] { return new KitWorkingGallery; }, {}},
            {"overview-cards", [] { return new OverviewCardsGallery; }, {}},
            {"overview-cards-instruments", [] { return new OverviewInstrumentsGallery; }, {}},
            {"overview-cards-bodies", [] { return new OverviewBodiesGallery; }, {}},
            {"overview-board", [] { return new OverviewBoardGallery; }, {}},
        };
        // Each group's vector is a temporary, so its entries are moved rather than copied. The
        // order of these lines is the order in which renderAll() builds the pages, which matters
        // where one page leaves work running behind it.
        std::ranges::move(shellScreens(), std::back_inserter(screens));
        std::ranges::move(filesScreens(), std::back_inserter(screens));
        std::ranges::move(runningScreens(), std::back_inserter(screens));
        std::ranges::move(runningBoardScreens(), std::back_inserter(screens));
        std::ranges::move(settingsScreens(), std::back_inserter(screens));
        std::ranges::move(onboardingScreens(), std::back_inserter(screens));
        std::ranges::move(cleanScreens(), std::back_inserter(screens));
        std::ranges::move(networkScreens(), std::back_inserter(screens));
        std::ranges::move(appsScreens(), std::back_inserter(screens));
        std::ranges::move(checkupScreens(), std::back_inserter(screens));
        std::ranges::move(overviewScreens(), std::back_inserter(screens));
        std::ranges::move(overviewSheetScreens(), std::back_inserter(screens));
        std::ranges::move(docketScreens(), std::back_inserter(screens));
        std::ranges::move(diskScreens(), std::back_inserter(screens));
        std::ranges::move(popoverScreens(), std::back_inserter(screens));
        // Before the browser screens, whose folder measuring keeps the shared lane busy.
        std::ranges::move(diskQuickLookScreens(), std::back_inserter(screens));
        std::ranges::move(diskBrowserScreens(), std::back_inserter(screens));
        std::ranges::move(diskDocumentsScreens(), std::back_inserter(screens));
        std::ranges::move(diskNewScanScreens(), std::back_inserter(screens));
        std::ranges::move(leftoversScreens(), std::back_inserter(screens));
        std::ranges::move(feedbackScreens(), std::back_inserter(screens));
        std::ranges::move(systemScreens(), std::back_inserter(screens));
        std::ranges::move(screenshotScreens(), std::back_inserter(screens));
        std::ranges::move(browsersScreens(), std::back_inserter(screens));
        std::ranges::move(developerScreens(), std::back_inserter(screens));
        std::ranges::move(notchScreens(), std::back_inserter(screens));
        std::ranges::move(devicesScreens(), std::back_inserter(screens));
        std::ranges::move(toolboxScreens(), std::back_inserter(screens));
        std::ranges::move(aiScreens(), std::back_inserter(screens));
        std::ranges::move(askScreens(), std::back_inserter(screens));
        std::ranges::move(quickPanelsScreens(), std::back_inserter(screens));
        return screens;
    }();
    return list;
}

// Returns a page without showing it; renderAll() takes ownership of it. The order inside matters:
// the scheme is set first, then the palette is derived from it, and the size comes last.
QWidget* ScreenCatalog::build(const Screen& screen, ColorScheme scheme) {
    // Every page reads the gallery computer's disks, whatever service reads them.
    GalleryMachine::shared().lendDisks();
    QWidget* page = screen.make();
    // The override has to be in place before the environment is read on the next line, or the
    // palette would not follow the requested scheme. It replaces overrides that make() put on the
    // page itself, so a screen with overrides of its own sets them on a child widget.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.colorScheme = scheme});
    const ViewEnvironment environment = KitEnvironment::of(page);
    page->setPalette(qtPalette(environment));
    // Has Qt fill the page with the palette's window colour, so the areas no child paints follow
    // the scheme too.
    page->setAutoFillBackground(true);
    // A screen of {640, 340} gets exactly that, while {} falls back to the size hint. In the
    // second case the height may still grow: a page hinted at 400 by 300 that needs 360 for its
    // wrapped text at width 400 ends at 400 by 360. The maximum keeps it from shrinking below the
    // hint.
    page->resize(screen.size.isEmpty() ? page->sizeHint() : screen.size);
    // Wrapped lines need the height their width gives them.
    if (screen.size.isEmpty() && page->hasHeightForWidth())
        page->resize(page->width(), std::max(page->height(), page->heightForWidth(page->width())));
    return page;
}

// The answer lists only files that were really saved. If the folder can't be made, the saves fail
// and their paths are simply absent.
QStringList ScreenCatalog::renderAll(const QString& folder, const QStringList& prefixes) {
    QDir().mkpath(folder);
    QStringList written;
    for (const Screen& screen : screens()) {
        // Without prefixes every screen is rendered. "settings-privacy" picks the three screens
        // that start so, while "settings-maintenance$" picks that one and leaves out
        // "settings-maintenance-empty".
        if (!prefixes.isEmpty() &&
            std::none_of(prefixes.begin(), prefixes.end(), [&](const QString& p) {
                // "name$" keeps that screen alone.
                return p.endsWith('$') ? screen.name == p.chopped(1) : screen.name.startsWith(p);
            }))
            continue;
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            // The page is built afresh for each scheme and deleted with its children at the end of
            // the pass, so no widget carries over from light to dark.
            std::unique_ptr<QWidget> page(build(screen, scheme));
            page->show();
            // Layouts settle in rounds (a text that wraps asks its parents again).
            for (int round = 0; round < 4; ++round) QApplication::processEvents();
            const QString file =
                QDir(folder).filePath(screen.name + (scheme == ColorScheme::light ? QStringLiteral("-light.png")
                                                                                  : QStringLiteral("-dark.png")));
            // The ".png" ending tells Qt which format to write.
            if (page->grab().save(file)) written << file;
        }
    }
    return written;
}

}  // namespace vantry
