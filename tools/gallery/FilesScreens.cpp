/*
 * Draws two sample pages, one of path bars and inline path names, one of file tree rows, from the
 * files under the gallery computer's home and root. The tree page first picks a few entries,
 * measures them together, and then turns each path into a row wrapped with its indent and gutter.
 * Pointed-at looks are made with synthetic mouse events that are posted through zero timers, so
 * they need a running event loop.
 */
#include "gallery/FilesScreens.h"

#include "files/DirectorySizer.h"
#include "files/ScanScope.h"
#include "files/views/FileTreeGutter.h"
#include "files/views/FileTreeRow.h"
#include "files/views/FinderPathBar.h"
#include "files/views/InlinePathName.h"
#include "gallery/GalleryMachine.h"
#include "gallery/GallerySample.h"
#include "platform/SystemRoot.h"
#include "platform/qt/FileManagerReveal.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace vantry {

namespace {

namespace fs = std::filesystem;

// Shared by both pages and by the list at the end, so the widest path bar and the screen stay in
// step.
constexpr int kPageWidth = 720;

// A file of the gallery's computer a few folders deep in its home.
std::string someRealFile() { return GalleryMachine::shared().home() + "/code/orrery/package.json"; }

// A folder of its home with a few entries to show as a tree.
std::string someRealFolder() { return GalleryMachine::shared().home() + "/.cache"; }

// Directory order is unspecified, so the entries are sorted before the cut; cutting first could
// pick different ones from run to run. A folder that cannot be opened gives an empty list, and one
// with fewer than count entries gives them all.
std::vector<fs::path> firstEntries(const fs::path& folder, std::size_t count) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, error)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    if (entries.size() > count) entries.resize(count);
    return entries;
}

// Adding content to the layout makes holder its parent, so the caller need not delete it.
QWidget* titled(const QString& title, QWidget* content) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(sampleCaption(title));
    column->addWidget(content);
    return holder;
}

// A bar at a fixed width whose step at `pointAt` is pointed at once shown.
QWidget* barAt(const std::string& path, int width, std::optional<int> pointAt = std::nullopt) {
    auto* bar = new FinderPathBar(path);
    bar->setFixedWidth(width);
    if (pointAt) {
        // With motion reduced, the pointed-at look need not wait for an animation to finish.
        KitEnvironment::setOverrides(bar, EnvironmentOverrides{.reduceMotion = true});
        // The move waits for the event loop, as the steps have no settled places while the page is
        // still being built. With bar as the timer's context, the call is dropped if the bar is
        // deleted first.
        QTimer::singleShot(0, bar, [bar, index = *pointAt] {
            FinderPathWalk* walk = bar->walk();
            // Aims at the middle of the step across and the middle of the walk down. The index is
            // used as given, so it must name an existing step.
            const QPointF at(walk->stepRect(index).center().x(), walk->height() / 2.0);
            QMouseEvent move(QEvent::MouseMove, at, walk->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(walk, &move);
        });
    }
    return bar;
}

QWidget* pathBarPage() {
    const std::string file = someRealFile();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // 48 is the page's left and right margin of 24 each, which leaves 672 for the bar.
    column->addWidget(titled(QStringLiteral("room for every name"), barAt(file, kPageWidth - 48)));
    column->addWidget(titled(QStringLiteral("360: leading names hidden, the last ones narrowed"), barAt(file, 360)));
    column->addWidget(titled(QStringLiteral("360, pointing at the first step"), barAt(file, 360, 0)));
    column->addWidget(titled(QStringLiteral("200: steps left out after the first"), barAt(file, 200)));
    column->addWidget(titled(QStringLiteral("a folder of the system"),
                             barAt(GalleryMachine::shared().root() + "/usr/share/applications", 360)));

    const fs::path relative = fs::path(file).lexically_relative(GalleryMachine::shared().home());
    // A file under the home is titled by its path from there, here "code/orrery/package.json". If
    // no relative path exists, or it climbs out with "..", the full path is used instead.
    const std::string title = relative.empty() || relative.string().starts_with("..") ? file : relative.string();
    auto* inlineNames = new QWidget;
    auto* names = new QVBoxLayout(inlineNames);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(6);
    auto* wide = new InlinePathName(title, 13);
    auto* narrow = new InlinePathName(title, 13);
    narrow->setFixedWidth(220);
    names->addWidget(wide);
    names->addWidget(narrow);
    // The bare file name, "package.json", has no folder part, which makes it the plain title of
    // the caption.
    names->addWidget(new InlinePathName(fs::path(file).filename().string(), 13));
    column->addWidget(titled(QStringLiteral("inline path names: whole, at 220, a plain title"), inlineNames));
    column->addStretch();
    return page;
}

// A row of a tree at its depth, its gutter over the indent.
QWidget* treeLine(FileTreeRow* row, int depth, bool continues, bool last) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    // The indent is the layout's left margin, kLevel for each depth, so a row at depth 2 starts at
    // twice kLevel.
    layout->setContentsMargins(depth * static_cast<int>(FileTreeGutter::kLevel), 0, 0, 0);
    layout->addWidget(row);
    if (depth > 0) {
        FileTreeGutter* gutter = FileTreeRow::gutter(depth, continues, last, line);
        // The gutter is outside the layout and is placed by hand. It covers the indent and runs
        // kPaddingX + 1 further, into the row's own left padding.
        gutter->setGeometry(0, 0, depth * static_cast<int>(FileTreeGutter::kLevel) + FileTreeRow::kPaddingX + 1,
                            FileTreeRow::kHeight);
        // The gutter overlaps the row's left edge, so it has to lie above the row to be seen
        // there.
        gutter->raise();
    }
    return line;
}

FileTreeRow* rowFor(const fs::path& path, const std::map<std::string, DirectorySizer::Reach>& sizes, bool selected) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder gets the file symbol and no item
    // count.
    const bool folder = fs::is_directory(fs::symlink_status(path, error));
    FileTreeRow::Item item;
    item.title = path.filename().string();
    item.path = path.string();
    item.symbol = folder ? "folder" : "textformat";
    // Sizes are found by the exact path string, so they must have been measured under the same
    // spelling. A path missing from the map leaves the size unset.
    if (auto size = sizes.find(path.string()); size != sizes.end()) item.sizeBytes = size->second.bytes;
    item.selected = selected;
    if (folder) {
        const auto count = std::distance(fs::directory_iterator(path, error), fs::directory_iterator());
        // An unreadable folder reads "0 items"; a folder with one entry reads "1 item".
        item.detail = std::to_string(error ? 0 : count) + (count == 1 ? " item" : " items");
    }
    if (item.title.starts_with('.')) item.badge = QStringLiteral("hidden");
    FileTreeRow::Actions actions;
    actions.reveal = [](const std::string& shown) { revealInFileManager(shown); };
    actions.copyText = [](const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
    };
    return new FileTreeRow(std::move(item), std::move(actions));
}

QWidget* treeRowsPage() {
    const fs::path top = someRealFolder();
    const std::vector<fs::path> children = firstEntries(top, 4);
    std::vector<fs::path> grandchildren;
    // The number of children stands for "none open": no index in the loops below reaches it.
    std::size_t openChild = children.size();
    for (std::size_t index = 0; index < children.size(); ++index) {
        std::error_code error;
        // The first child that is a real folder with something in it is the one shown open. Links
        // are ruled out before is_empty is asked.
        if (fs::is_directory(fs::symlink_status(children[index], error)) && !fs::is_empty(children[index], error)) {
            grandchildren = firstEntries(children[index], 2);
            openChild = index;
            break;
        }
    }
    // Top, children and grandchildren are measured in one call, so the rows below draw on a single
    // map.
    std::vector<std::string> paths{top.string()};
    for (const auto& path : children) paths.push_back(path.string());
    for (const auto& path : grandchildren) paths.push_back(path.string());
    const auto sizes = DirectorySizer::reaches(paths, ScanScope::current());

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    page->setMinimumWidth(kPageWidth);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(0);
    column->addWidget(treeLine(rowFor(top, sizes, true), 0, false, false));
    for (std::size_t index = 0; index < children.size(); ++index) {
        const bool last = index + 1 == children.size();
        // Even rows are selected and odd ones are not, so both looks stand next to each other.
        FileTreeRow* row = rowFor(children[index], sizes, index % 2 == 0);
        if (index == 1) {
            // Pointed at: its actions shown.
            KitEnvironment::setOverrides(row, EnvironmentOverrides{.reduceMotion = true});
            QTimer::singleShot(0, row, [row] {
                // The position is nominal: one point inside the row serves as local, window and
                // global position.
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(row, &enter);
            });
        }
        column->addWidget(treeLine(row, 1, false, last));
        // Grandchildren are added straight after their parent's row, since the column shows rows
        // in the order they are added.
        if (index != openChild) continue;
        for (std::size_t inner = 0; inner < grandchildren.size(); ++inner) {
            // The outer level's line continues past the grandchildren while their parent has
            // siblings below. With child 1 of indices 0 to 3 open it continues; with child 3 open
            // it stops.
            column->addWidget(
                treeLine(rowFor(grandchildren[inner], sizes, true), 2, !last, inner + 1 == grandchildren.size()));
        }
    }
    // This row is described by hand and not through rowFor, so the folder need not exist on the
    // gallery's computer. It gets empty actions.
    FileTreeRow::Item locked{.title = "Vantry",
                             .detail = std::nullopt,
                             .path = GalleryMachine::shared().home() + "/.local/share/Vantry",
                             .symbol = "folder",
                             .sizeBytes = 0,
                             .selected = false,
                             .enabled = false,
                             .lockedHelp = QStringLiteral("Vantry keeps its own data.")};
    column->addWidget(treeLine(new FileTreeRow(std::move(locked), {}), 0, false, false));
    column->addStretch();
    return page;
}

}  // namespace

// Hands over the page functions, not finished pages, so no folder is read until a builder is
// called.
std::vector<Screen> filesScreens() {
    return {
        {"files-path-bar", pathBarPage, {kPageWidth, 460}},
        {"files-tree-rows", treeRowsPage, {kPageWidth, 0}},
    };
}

}  // namespace vantry
