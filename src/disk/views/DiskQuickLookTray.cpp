/*
 * Draws the files selected so far, as a one-row tray and as a full panel with a grid. Both take
 * their whole state through setFiles(), which matches the new list against the tiles on show by
 * way of syncTiles(), so unchanged files keep their widgets. Clicks only call back to the owner: a
 * tile reports its path, the toggle and Done report themselves, and nothing changes until the
 * owner calls setFiles() or acts in another way. Small painted helpers add the ring, the chevron
 * and the faded ends, and let the mouse through where they lie over other widgets.
 */
#include "disk/views/DiskQuickLookTray.h"

#include "disk/QuickLookWording.h"
#include "ui/views/ViewText.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FileThumbnail.h"
#include "ui/views/KeyCapLabel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScale.h"
#include "ui/views/SymbolImage.h"
#include "ui/MotionTransaction.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <set>

namespace vantry {

namespace {

constexpr double kHoverScale = 1.05;
// Serves as tile width, thumbnail size and smallest column width in the panel, so placeTiles() and
// syncTiles() agree.
constexpr int kPanelTile = 104;
constexpr int kPanelGap = 16;

// The ring over a tile's thumbnail; clicks pass through it.
class TileRing : public QWidget {
public:
    // `current` points at the tile's own flag, read at each paint; whoever changes the flag must
    // call update() on the ring. The pointer stays good because the ring lives inside that tile.
    TileRing(bool* current, QWidget* parent) : QWidget(parent), current_(current) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const qreal width = *current_ ? 2 : 0.5;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qcolor(*current_ ? Color(tokens::brand2) : Color(tokens::hairline), environment), width));
        painter.drawPath(ContinuousShape::insetRoundedRect(rect(), 12, width));
    }

private:
    bool* current_;
};

// The round chevron that opens and closes the whole selection.
class TrayToggle : public VantryButton {
public:
    // Reads the tray's expanded_ through the pointer and never writes it, so a click alone does
    // not turn the chevron.
    explicit TrayToggle(bool* expanded) : VantryButton(VantryButtonStyle{999, true, true, 0}), expanded_(expanded) {
        setFixedSize(34, 34);
    }

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
        painter.setBrush(qcolor(tokens::surfaceCard, environment));
        // A 1-point pen is centred on its path; moving the ellipse in by 0.5 keeps the outer half
        // of the line inside the widget.
        painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        SymbolImage::paint(painter, QRectF(rect.center() - QPointF(6, 6), QSizeF(12, 12)),
                           *expanded_ ? "chevron.down" : "chevron.up", qcolor(tokens::inkLabel, environment));
    }

private:
    bool* expanded_;
};

// The ends of a scrolling strip fade into the card under it. Painted over
// the strip in the card's ground, since an opacity mask on a scroll area
// draws its viewport black here.
class EdgeFade : public QWidget {
public:
    // Made a sibling of the strip, not a child, so it does not scroll with the content. The strip
    // must therefore already have its parent, and that parent owns the fade.
    EdgeFade(QWidget* strip, Qt::Orientation axis)
        : QWidget(strip->parentWidget()), strip_(strip), axis_(axis) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        strip->installEventFilter(this);
    }

protected:
    // Follows the strip's geometry, which is in the same parent's coordinates, and returns to the
    // top in case the strip was raised.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            setGeometry(strip_->geometry());
            raise();
        }
        // Only watches: returning false lets the strip handle its events as usual.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const Rgba ground = environment.ground();
        QColor solid = qcolor(Color(ground), environment);
        // Same colour with alpha 0, so the gradient changes only in opacity and does not drift
        // towards another tint.
        QColor clear = solid;
        clear.setAlpha(0);
        const bool vertical = axis_ == Qt::Vertical;
        const double extent = vertical ? height() : width();
        // At most a third of the length per end, so the two bands never meet. An extent of 300
        // gives 24 at each end; an extent of 60 gives 19.8.
        const double length = std::min(kFade, extent * 0.33);
        // Both gradients run from the outer edge inwards. At an extent of 300 the first goes from
        // 0 to 24 and the second from 300 back to 276, which is why the band's origin is the
        // smaller of the two.
        for (bool start : {true, false}) {
            const double from = start ? 0 : extent;
            const double to = start ? length : extent - length;
            QLinearGradient gradient(vertical ? QPointF(0, from) : QPointF(from, 0),
                                     vertical ? QPointF(0, to) : QPointF(to, 0));
            gradient.setColorAt(0, solid);
            gradient.setColorAt(1, clear);
            const QRectF band = vertical ? QRectF(0, std::min(from, to), width(), length)
                                         : QRectF(std::min(from, to), 0, length, height());
            painter.fillRect(band, gradient);
        }
    }

private:
    static constexpr double kFade = 24;
    QWidget* strip_;
    Qt::Orientation axis_;
};

// Keeps tiles by path: a tile already shown stays, so its hover and place
// survive a refresh.
std::vector<DiskQuickLookTile*> syncTiles(std::vector<DiskQuickLookTile*>& tiles,
                                          const std::vector<FileCandidate>& files, int size, int width,
                                          const std::function<void(const std::string&)>& onJump, QWidget* owner) {
    std::map<std::string, DiskQuickLookTile*> byPath;
    for (DiskQuickLookTile* tile : tiles) byPath[tile->file().path] = tile;
    std::vector<DiskQuickLookTile*> next;
    for (const auto& file : files) {
        auto found = byPath.find(file.path);
        // The whole record must match, not just the path: a file whose details changed gets a new
        // tile, and its old one stays in byPath to be retired.
        if (found != byPath.end() && found->second->file() == file) {
            next.push_back(found->second);
            byPath.erase(found);
            continue;
        }
        // The callback copies `onJump` and the path, since `files` belongs to the caller and may
        // be gone by the time of a click.
        next.push_back(new DiskQuickLookTile(file, size, width, [onJump, path = file.path] {
            if (onJump) onJump(path);
        }, owner));
    }
    for (auto& [path, tile] : byPath) ChildSwap::retire(tile);  // a jump from it may have led here
    tiles = next;
    return next;
}

}  // namespace

// MARK: Tile

DiskQuickLookTile::DiskQuickLookTile(FileCandidate file, int size, int width, std::function<void()> onSelect,
                                     QWidget* parent)
    : VantryButton(VantryButtonStyle{12, false, true, 0}, parent),
      file_(std::move(file)),
      ring_(nullptr),
      name_(new KitText(viewText(file_.name), FontSpec{10}, tokens::inkBody)),
      face_(new QWidget) {
    auto* column = new QVBoxLayout(face_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* thumbnail = new FileThumbnail(file_.path, size, std::nullopt, tokens::surfaceWell);
    thumbnail->setFixedSize(size, size);
    // Clips the thumbnail to rounded corners. A widget's mask also clips its children, so the ring
    // uses the same radius of 12.
    thumbnail->setMask(QRegion(ContinuousShape::roundedRect(QRectF(0, 0, size, size), 12).toFillPolygon().toPolygon()));
    // A child of the thumbnail, placed by hand over its full area, since the thumbnail has no
    // layout for it here.
    ring_ = new TileRing(&current_, thumbnail);
    ring_->setGeometry(0, 0, size, size);
    column->addWidget(thumbnail, 0, Qt::AlignHCenter);
    name_->setElideMode(Qt::ElideMiddle);
    name_->setAlignment(Qt::AlignHCenter);
    name_->setFixedWidth(width);
    column->addWidget(name_);
    setContent(face_);
    setFixedWidth(width);
    setToolTip(viewText(file_.name));
    setAccessibleName(viewText(QuickLookWording::tileLabel(file_)));
    setAccessibleDescription(tr("Go back to this file"));
    connect(this, &QAbstractButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect) onSelect();
    });
}

// Returns early when nothing changes, so a refresh of the whole strip repaints only the tiles that
// gain or lose the mark.
void DiskQuickLookTile::setCurrent(bool current) {
    if (current == current_) return;
    current_ = current;
    name_->setColor(current ? Color(tokens::inkLabel) : Color(tokens::inkBody));
    // The ring reads the flag only while painting, so it must be told to paint again.
    ring_->update();
}

// Scales face_, the content, rather than the button itself. The scope is open while the scale is
// applied, and with reduced motion it carries no animation. The event goes on to the base class,
// which needs it for its own hover state.
bool DiskQuickLookTile::event(QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const bool hovering = event->type() == QEvent::Enter;
        const bool reduce = KitEnvironment::systemReduceMotion();
        MotionTransaction::Scope scope(reduce ? std::nullopt : std::optional(AnimationSpec::easeOut(0.12)));
        MotionScale::apply(face_, kHoverScale, hovering);
    }
    return VantryButton::event(event);
}

// MARK: Tray

DiskQuickLookTray::DiskQuickLookTray(std::function<void(const std::string&)> onJump, std::function<void()> onToggle,
                                     QWidget* parent)
    : QWidget(parent), onJump_(std::move(onJump)), empty_(new QWidget), filled_(new QWidget) {
    setFixedHeight(kHeight);
    setAccessibleName(tr("Selection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardSurface(18);
    outer->addWidget(card);
    auto* inside = card->contentLayout();
    inside->setContentsMargins(14, 12, 14, 12);

    auto* emptyRow = new QHBoxLayout(empty_);
    emptyRow->setContentsMargins(0, 0, 0, 0);
    emptyRow->setSpacing(8);
    emptyRow->addWidget(new KeyCapLabel(QStringLiteral("\u2193"), false));
    emptyRow->addWidget(new KitText(tr("adds a file to the selection. Nothing is deleted until you review it."),
                                    FontSpec{12}, tokens::inkBody));
    emptyRow->addStretch(1);
    inside->addWidget(empty_);

    auto* filledRow = new QHBoxLayout(filled_);
    filledRow->setContentsMargins(0, 0, 0, 0);
    filledRow->setSpacing(12);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip takes its size from its layout and the viewport, so adding a tile widens it with
    // no resizing by hand.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    // The stretch stays last in the row and pushes the tiles to the leading edge; setFiles()
    // inserts them in front of it.
    row_->addStretch(1);
    scroll_->setWidget(strip);
    strip->setAutoFillBackground(false);  // the scroll area turns it on; the card shows through
    filledRow->addWidget(scroll_, 1);
    // Has to come after the scroll area is added to the row, which gives it the parent that the
    // fade shares.
    new EdgeFade(scroll_, Qt::Horizontal);
    // Handed the address of expanded_, so the tray's flag is the single source for the chevron.
    toggle_ = new TrayToggle(&expanded_);
    connect(toggle_, &QAbstractButton::clicked, this, [onToggle = std::move(onToggle)] {
        if (onToggle) onToggle();
    });
    filledRow->addWidget(toggle_);
    inside->addWidget(filled_);
    // Last, because it touches the strip, the toggle and both looks. It starts the tray out empty
    // and closed.
    setFiles({}, std::nullopt, false);
}

// Replaces everything the tray shows. The owner calls it after each change, a press of the toggle
// included, because `expanded` reaches the chevron only from here.
void DiskQuickLookTray::setFiles(const std::vector<FileCandidate>& files, const std::optional<std::string>& currentPath,
                                 bool expanded) {
    expanded_ = expanded;
    summary_ = viewText(QuickLookWording::traySummary(files));
    empty_->setVisible(files.empty());
    filled_->setVisible(!files.empty());
    // Read before the tiles change, since removing and inserting them can alter the scroll range
    // and with it the position.
    const int scrolled = scroll_->horizontalScrollBar()->value();
    auto shown = syncTiles(tiles_, files, 64, 96, onJump_, scroll_->widget());
    // Re-placing keeps the order; the strip stays where the user left it.
    for (int at = 0; at < static_cast<int>(shown.size()); ++at) {
        // Taking a widget out of a layout neither deletes nor hides it. Moving tile 0, then 1, and
        // so on to its own index puts kept and new tiles in the order of `files`, all before the
        // stretch.
        row_->removeWidget(shown[at]);
        row_->insertWidget(at, shown[at]);
        // Without a current path every tile loses the mark.
        shown[at]->setCurrent(currentPath && *currentPath == shown[at]->file().path);
    }
    scroll_->horizontalScrollBar()->setValue(scrolled);
    toggle_->setAccessibleName(summary_);
    toggle_->setToolTip(expanded ? tr("Close the selection") : tr("See the whole selection"));
    // Repaints the chevron, which has no other way to learn that expanded_ changed.
    toggle_->update();
    setAccessibleDescription(summary_);
}

// MARK: Selection panel

DiskQuickLookSelectionPanel::DiskQuickLookSelectionPanel(std::function<void(const std::string&)> onJump,
                                                         std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      onJump_(std::move(onJump)),
      subtitle_(new KitText({}, FontSpec{12}, tokens::inkBody)),
      done_(new VantryButton(VantryButtonStyle{999, true, true, 0})),
      scroll_(new QScrollArea),
      grid_(new QWidget) {
    setAccessibleName(tr("The whole selection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardSurface(18);
    outer->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new KitText(tr("Selection"), FontSpec{15, FontWeight::semibold}, tokens::inkLabel), 0,
                      Qt::AlignBottom);
    header->addWidget(subtitle_, 0, Qt::AlignBottom);
    header->addStretch(1);
    header->addSpacing(16);
    auto* doneFace = new QWidget;
    auto* doneRow = new QHBoxLayout(doneFace);
    doneRow->setContentsMargins(10, 4, 6, 4);
    doneRow->setSpacing(6);
    doneRow->addWidget(new KitText(tr("Done"), FontSpec{12}, tokens::inkLabel));
    doneRow->addWidget(new KeyCapLabel(QStringLiteral("esc"), false));
    done_->setContent(doneFace);
    done_->setAccessibleName(tr("Close the selection"));
    connect(done_, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    header->addWidget(done_);
    column->addLayout(header);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // The scroll area is not set to resize its widget, so grid_ keeps the size that placeTiles()
    // gives it.
    scroll_->setWidget(grid_);
    grid_->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    // The scroll area already has its parent from the column here, as the fade requires.
    new EdgeFade(scroll_, Qt::Vertical);
}

void DiskQuickLookSelectionPanel::setFiles(const std::vector<FileCandidate>& files,
                                           const std::optional<std::string>& currentPath) {
    subtitle_->setText(viewText(QuickLookWording::panelSubtitle(files)));
    // The returned list is not needed, because syncTiles() also writes the new order into tiles_.
    syncTiles(tiles_, files, kPanelTile, kPanelTile, onJump_, grid_);
    for (DiskQuickLookTile* tile : tiles_) {
        tile->setCurrent(currentPath && *currentPath == tile->file().path);
        // grid_ has no layout to show new children, and a child added to a visible parent stays
        // hidden until it is shown.
        tile->show();
    }
    placeTiles();
}

// The number of columns depends on the width, so each resize places the tiles again.
void DiskQuickLookSelectionPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTiles();
}

// Adaptive columns of at least 104 points, 16 apart, from the leading edge.
void DiskQuickLookSelectionPanel::placeTiles() {
    // Never below one tile, so a panel that has not been laid out yet still gets a valid column.
    const int width = std::max(scroll_->viewport()->width(), kPanelTile);
    // The gap is added once because the last column has none after it: a width of 464 gives 480 /
    // 120 = 4 columns, while 463 gives 3.
    const int columns = std::max(1, (width + kPanelGap) / (kPanelTile + kPanelGap));
    // All tiles are made with the same size and width, so the first one's height stands for the
    // rest.
    const int tileHeight = tiles_.empty() ? 0 : tiles_.front()->sizeHint().height();
    for (int at = 0; at < static_cast<int>(tiles_.size()); ++at) {
        // With 4 columns, the tile at index 5 lands in column 1 of row 1: x is 120, and y is one
        // tile height plus 16.
        const int x = (at % columns) * (kPanelTile + kPanelGap);
        const int y = (at / columns) * (tileHeight + kPanelGap);
        tiles_[at]->setGeometry(x, y, kPanelTile, tileHeight);
    }
    // Rounds up, so a partly filled row counts: 9 tiles in 4 columns make (9 + 3) / 4 = 3 rows.
    const int rows = (static_cast<int>(tiles_.size()) + columns - 1) / columns;
    // Leaves out the gap below the last row: 3 rows of 130-high tiles need 3 * 146 - 16 = 422.
    // With no tiles the sum would be -16, and the lower bound turns that into 0.
    grid_->resize(width, std::max(0, rows * (tileHeight + kPanelGap) - kPanelGap));
}

}  // namespace vantry
