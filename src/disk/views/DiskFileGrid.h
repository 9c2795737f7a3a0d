#pragma once

#include "disk/DiskFileListActions.h"
#include "disk/DiskFileSection.h"
#include "disk/DiskFolderTree.h"
#include "disk/DiskGridLayout.h"
#include "disk/DiskShownRows.h"
#include "ui/Binding.h"
#include "ui/MarqueeSelection.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

// The icons layout of the disk file browser: one scrolling column of
// sections, each header pinned while its section scrolls under it, tiles
// of 96-point artwork with name and size laid out and painted here (only
// those in view). Clicks follow the grid's selection rules, a rubber band
// selects what it covers (drawn where its hit test looks), the arrow keys
// move in two dimensions, Space looks, Ctrl+Down opens, Ctrl+A selects all
// and Ctrl+Backspace reviews.
class DiskFileGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    DiskFileGrid(Binding<std::set<std::string>> selection, DiskFileListActions actions, QWidget* parent = nullptr);

    // Takes the rows in as they are shared: only the sections' sizes are laid out.
    void setContent(std::shared_ptr<const DiskShownRows> rows);
    void showSelection();

    const DiskGridLayout& layoutNow() const { return layout_; }
    const std::optional<std::string>& anchor() const { return anchor_; }
    const std::optional<MarqueeSelection::Drag>& drag() const { return drag_; }
    // The path of the tile under a viewport point.
    std::optional<std::string> pathAt(const QPoint& viewportPoint) const;
    // A tile's rectangle in viewport coordinates.
    QRect tileViewportRect(const std::string& path) const;
    // The band as drawn, in viewport coordinates (empty while none shows).
    QRect drawnBand() const;

    void select(const std::string& path, GridSelectionRules::Modifier modifier);
    void open(const DiskFileRow& row);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    std::set<std::string> menuTargets(const std::string& path) const;
    void fillMenu(QMenu& menu, const std::set<std::string>& items) const;

    // "<name>, <size>": what is read for a tile.
    static QString spokenTile(const DiskFileRow& row);

    // The tiles in display order, for assistive technology.
    const std::vector<std::string>& orderedPaths() const { return rows_->paths(); }
    const DiskFileRow* tileRow(const std::string& path) const { return rowForPath(path); }
    bool isChosen(const std::string& path) const { return shownSelection_.contains(path); }

    static constexpr int kArtwork = 96;

    // The width the grid reads whole at: every section header whole, and
    // the widest section's tiles side by side, up to three.
    int idealWidth() const { return ideal_; }

signals:
    void idealWidthChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void relayout();
    void measureIdeal();
    const DiskFileRow* rowForPath(const std::string& path) const;
    const DiskFileRow& rowAt(DiskGridLayout::Place place) const {
        return rows_->sections()[place.section].rows[place.tile];
    }
    QPointF toContent(const QPoint& viewportPoint) const;
    void paintTile(QPainter& painter, const DiskFileRow& row, const QRect& rect, bool selected);
    void paintHeader(QPainter& painter, const DiskFileSection& section, const QRect& rect, bool pinned);
    bool moveSelection(int step);
    void write(std::set<std::string> selection);

    Binding<std::set<std::string>> selection_;
    DiskFileListActions actions_;
    std::shared_ptr<const DiskShownRows> rows_;
    std::set<std::string> shownSelection_;
    DiskGridLayout layout_;
    std::optional<std::string> anchor_;
    std::optional<MarqueeSelection::Drag> drag_;
    std::optional<QPointF> pressedOnEmpty_;
    bool hasFocus_ = false;
    int ideal_ = 0;
};

}  // namespace vantry
