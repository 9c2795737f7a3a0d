/*
 * Shows the stored watched folders as rows and takes new ones from a folder dialog or a drop. Both
 * ways in go through take(), which checks a path against the stored list and adds it to the model,
 * and both start a disk scan once something was added. The rows are never edited in place: a
 * change to the stored list comes back as a settings signal, and refresh() rebuilds them all. A
 * dashed outline over the section fades in while a drag that carries URLs is above it.
 */
#include "app/views/WatchedFoldersSection.h"

#include "app/services/VantryModel.h"
#include "disk/services/DiskServicing.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "app/WatchedFolderCheck.h"
#include "app/views/SettingsControls.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// "Remove" in callout semibold, "red-text", without a plate.
class RemoveButton final : public KitTextButton {
public:
    explicit RemoveButton(std::function<void()> action)
        : KitTextButton(WatchedFoldersSection::tr("Remove"), styleFont(TextStyle::callout, FontWeight::semibold),
                        QSize(4, 2), VantryButtonStyle{}, std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }
    Color captionColor() const override { return tokens::redText; }
};

}  // namespace

// MARK: - The outline

DropOutline::DropOutline(QWidget* parent) : QWidget(parent) {
    // The outline covers the whole section, so without this it would take the clicks meant for the
    // buttons beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hideFromAccessibility(this);
    level_ = new MotionScope(tokens::hoverEase, 0, this);
    connect(level_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

// The level runs between 0 and 1 and each step repaints, so a drag that leaves halfway through the
// fade turns it back. The motion setting is read at each change, not once at construction.
void DropOutline::setShown(bool shown) { level_->change(shown ? 1 : 0, KitEnvironment::of(this).reduceMotion); }

double DropOutline::level() const { return level_->value(); }

void DropOutline::paintEvent(QPaintEvent*) {
    if (level_->value() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The level scales the opacity: halfway through the fade the teal is drawn at 0.3.
    QPen pen(qcolor(tokens::teal.at(0.6 * level_->value()), KitEnvironment::of(this)), 2);
    // A dash pattern counts in pen widths: 2.5 × 2 pixels is a 5-pixel dash.
    pen.setDashPattern({2.5, 2.5});
    // Flat caps keep dash and gap at 5 pixels each; square ones would add 1 pixel at both ends of
    // a dash, making it 7 with a gap of 3.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Inset by half the pen's width so the stroke isn't clipped: in a widget 200 wide the path
    // runs from 1 to 199 and the stroke covers 0 to 200.
    painter.drawPath(ContinuousShape::roundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 30));
}

// MARK: - The section

WatchedFoldersSection::WatchedFoldersSection(VantryModel& model, QWidget* parent)
    : SettingsGroup(parent), model_(model), picker_(&WatchedFoldersSection::pickFolderWithDialog) {
    setAcceptDrops(true);
    add_ = SettingsControls::settingsButton(tr("Add\u2026"), [this] { addFolder(); });
    addRow(new SettingsRow(tr("Watched folders"), tr("Marked for stale node_modules & build-dir cleanup."), add_));
    entries_ = new QWidget;
    entriesLayout_ = new QVBoxLayout(entries_);
    entriesLayout_->setContentsMargins(0, 0, 0, 0);
    entriesLayout_->setSpacing(0);
    addRow(entries_);
    outline_ = new DropOutline(this);
    // Other settings change without rebuilding the rows.
    connect(&model.settings(), &SettingsState::fieldChanged, this, [this](SettingsState::Field field) {
        if (field == SettingsState::Field::watchedFolders) refresh();
    });
    refresh();
}

// Empty when the dialog is cancelled or names nothing, which addFolder() takes as no choice.
std::optional<QString> WatchedFoldersSection::pickFolderWithDialog(QWidget* parent) {
    QFileDialog dialog(parent, tr("Watch a Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, tr("Watch"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Follows the stored order but leaves out a folder that has no row, so it reports what is on
// screen even if the two differ.
QStringList WatchedFoldersSection::shownFolders() const {
    QStringList folders;
    for (const auto& folder : model_.settings().values().watchedFolders) {
        if (removes_.contains(QString::fromStdString(folder))) folders << QString::fromStdString(folder);
    }
    return folders;
}

QAbstractButton* WatchedFoldersSection::removeButton(const QString& path) const {
    auto found = removes_.find(path);
    return found == removes_.end() ? nullptr : found->second;
}

void WatchedFoldersSection::refresh() {
    // The button map and the hint point into the rows cleared here, so they are reset along with
    // them; the hint stays null while there are folders to list.
    ChildSwap::clear(entriesLayout_);
    removes_.clear();
    hint_ = nullptr;
    const auto& folders = model_.settings().values().watchedFolders;
    for (const std::string& folder : folders) {
        const QString path = QString::fromStdString(folder);
        entriesLayout_->addWidget(new Hairline);
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        auto* tile = new IconTile("folder", tokens::inkBody, tokens::surfaceFill, 26);
        hideFromAccessibility(tile);
        row->addWidget(tile);
        auto* text = new KitText(path, FontSpec{pixelSize(TextStyle::body), FontWeight::medium, FontDesign::monospaced},
                                 tokens::inkLabel);
        text->setElideMode(Qt::ElideMiddle);
        row->addWidget(text, 1);
        row->addSpacing(8);
        // The folder is captured by copy: the click comes long after this loop, and removing the
        // entry changes the list the reference points into.
        auto* remove = new RemoveButton([this, folder] { model_.removeWatchedFolder(folder); });
        remove->setAccessibleName(tr("Remove watched folder %1").arg(path));
        row->addWidget(remove);
        removes_[path] = remove;
        entriesLayout_->addWidget(line);
    }
    if (folders.empty()) {
        entriesLayout_->addWidget(new Hairline);
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(8);
        row->addWidget(new SymbolGlyph("arrow.down.doc", pixelSize(TextStyle::callout), tokens::inkMuted));
        hint_ = new KitText(tr("Drop a folder here to watch it."), styleFont(TextStyle::callout), tokens::inkMuted);
        row->addWidget(hint_, 1);
        entriesLayout_->addWidget(line);
    }
}

// Returns whether the folder was added; a refusal is told in a toast. What gets stored is the path
// the check hands back, not the one passed in. The scan is left to the caller, so that several
// folders can share one.
bool WatchedFoldersSection::take(const QString& path) {
    auto checked = checkWatchedFolder(path.toStdString(), model_.settings().values().watchedFolders);
    if (!checked) {
        model_.showToast(userMessage(checked.error()), ToastStyle::error, "exclamationmark.triangle");
        return false;
    }
    model_.addWatchedFolder(*checked);
    return true;
}

void WatchedFoldersSection::rescanDisk() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->disk) services->disk->scanCategories();
}

void WatchedFoldersSection::addFolder() {
    const std::optional<QString> chosen = picker_ ? picker_(window()) : std::nullopt;
    if (!chosen) return;
    // Without services nothing can measure the folder, so nothing is added.
    const AppServices* services = KitEnvironment::of(this).services;
    if (!services) return;
    if (take(*chosen)) rescanDisk();
}

// Each URL is judged on its own: a refused one shows its toast and the rest still go ahead. True
// when at least one was added.
bool WatchedFoldersSection::dropFolders(const QList<QUrl>& urls) {
    bool taken = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            model_.showToast(userMessage(WatchedFolderError::notLocal), ToastStyle::error, "exclamationmark.triangle");
            continue;
        }
        // take() has to stand first: with "taken" in front, the short circuit would skip every
        // folder after the first one added.
        taken = take(url.toLocalFile()) || taken;
    }
    // One scan for the whole drop, however many folders it brought.
    if (taken) rescanDisk();
    return taken;
}

void WatchedFoldersSection::setDropTargeted(bool targeted) {
    dropTargeted_ = targeted;
    // Raised each time so the outline is drawn above the rows.
    outline_->raise();
    outline_->setShown(targeted);
}

void WatchedFoldersSection::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is let in here; whether it is a local folder that can be watched is decided at the
    // drop, where a refusal can be explained.
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void WatchedFoldersSection::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    SettingsGroup::dragLeaveEvent(event);
}

void WatchedFoldersSection::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the outline has to be hidden here too.
    setDropTargeted(false);
    if (dropFolders(event->mimeData()->urls())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void WatchedFoldersSection::resizeEvent(QResizeEvent* event) {
    SettingsGroup::resizeEvent(event);
    // The outline is in no layout, so it must be given the section's size by hand.
    outline_->setGeometry(rect());
}

}  // namespace vantry
