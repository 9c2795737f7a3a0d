/*
 * Paints a tree of apps and their hosts as a scrolling list and handles its mouse, keyboard and
 * context menu input. layoutRows flattens tree_ and expanded_ into rows_, whose entries point into
 * tree_ and carry their vertical position. Painting, hit testing and key movement all work from
 * rows_, so a change to the tree or the expansion must be followed by layoutRows. The selection is
 * kept in a binding as a node id, which lets it outlast a replaced tree. Quitting is passed on to
 * the callback given at construction.
 */
#include "network/views/TrafficFlowList.h"

#include "network/TrafficTexts.h"

#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "network/QuitTargets.h"
#include "network/services/NetworkTabState.h"
#include "network/views/TrafficFlowRow.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/RevealOffer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace vantry {

namespace {

// Looked up on each use; null when the environment has no services, so callers test the result.
FileActionsServicing* flowFileActions(const QWidget* widget) {
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->fileActions : nullptr;
}

}  // namespace

TrafficFlowList::TrafficFlowList(NetworkTabState& network, Binding<std::optional<std::string>> selection,
                                 std::function<void(const FlowNode&)> onQuitRequest, QWidget* parent)
    : QAbstractScrollArea(parent), network_(network), selection_(std::move(selection)),
      onQuitRequest_(std::move(onQuitRequest)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The content is painted on the viewport, so that is the widget to update. These signals
    // change only what paintEvent reads, the histories and the collecting state, so no new layout
    // is needed.
    connect(&network_, &NetworkTabState::usageHistoryChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&network_.traffic(), &FactReadingSignals::changed, viewport(), qOverload<>(&QWidget::update));
}

void TrafficFlowList::setTree(std::vector<FlowNode> tree) {
    if (tree == tree_) return;
    // The old nodes die here and leave the pointers in rows_ dangling until layoutRows rebuilds
    // them. Nothing may read rows_ in between.
    tree_ = std::move(tree);
    layoutRows();
}

// Ids are not checked against the tree and are not dropped when a node vanishes, so an app that
// comes back in a later tree is still expanded.
void TrafficFlowList::setExpanded(const std::string& id, bool expanded) {
    if (expanded) {
        expanded_.insert(id);
    } else {
        expanded_.erase(id);
    }
    layoutRows();
}

void TrafficFlowList::layoutRows() {
    rows_.clear();
    // Rows start 4 pixels down and another 4 follow the last one. Two collapsed apps of height 30
    // would sit at 4 and 34, with a content height of 68.
    double top = 4;
    for (const FlowNode& app : tree_) {
        rows_.push_back({&app, 0, top, TrafficFlowRow::height(app)});
        top += TrafficFlowRow::height(app);
        if (!app.children || !expanded_.contains(app.id)) continue;
        for (const FlowNode& host : *app.children) {
            rows_.push_back({&host, 1, top, TrafficFlowRow::height(host)});
            top += TrafficFlowRow::height(host);
        }
    }
    contentHeight_ = top + 4;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content shorter than the viewport would give a negative range, so it is held at 0 and the
    // list does not scroll.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(contentHeight_) - viewport()->height()));
    viewport()->update();
}

std::vector<std::string> TrafficFlowList::rowIds() const {
    std::vector<std::string> ids;
    for (const Row& row : rows_) ids.push_back(row.node->id);
    return ids;
}

// Gives the rectangle in viewport coordinates, which may lie outside the visible area. A host
// under a collapsed app has no row and gives nothing.
std::optional<QRectF> TrafficFlowList::rowRect(const std::string& id) const {
    const double offset = verticalScrollBar()->value();
    for (const Row& row : rows_) {
        if (row.node->id == id) return QRectF(6, row.top - offset, viewport()->width() - 12, row.height);
    }
    return std::nullopt;
}

const TrafficFlowList::Row* TrafficFlowList::rowAt(double y) const {
    const double content = y + verticalScrollBar()->value();
    for (const Row& row : rows_) {
        // The lower edge belongs to the next row, so a point on a boundary matches exactly one.
        // Points in the outer margins match none.
        if (content >= row.top && content < row.top + row.height) return &row;
    }
    return nullptr;
}

// Each path is loaded once and then served from icons_, because painting asks for it again on
// every repaint.
QIcon TrafficFlowList::iconFor(const std::string& path) {
    auto found = icons_.find(path);
    if (found == icons_.end()) {
        found = icons_
                    .emplace(path, SystemArtwork::rasterImageOrFolder(SystemArtwork::Source::path(path),
                                                                      SystemArtwork::Source::contentType("inode/directory"),
                                                                      TrafficFlowRow::kIcon))
                    .first;
    }
    return found->second;
}

void TrafficFlowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Runs after the base class, since the page step and scroll range depend on the viewport's
    // height.
    layoutRows();
}

QString TrafficFlowList::emptyText() const {
    const bool collecting = network_.traffic().isCollecting();
    return tr(trafficPhaseText(collecting ? TrafficPhase::collecting : TrafficPhase::atRest).c_str());
}

void TrafficFlowList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const ViewEnvironment environment = KitEnvironment::of(this);
    if (tree_.empty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(viewport()->rect());
        const QFont font = KitText::fontFor(styleFont(TextStyle::callout), environment);
        const double symbol = pixelSize(TextStyle::title) * environment.textScale;
        // Symbol, gap and text are centred as one block: a 20 pixel symbol and 16 pixel text make
        // 44, so the block starts 22 above the middle.
        const double block = symbol + 8 + QFontMetricsF(font).height();
        const double top = area.center().y() - block / 2;
        const QColor muted = toQColor(environment.color(tokens::inkMuted));
        SymbolImage::paint(painter, QRectF(area.center().x() - symbol / 2, top, symbol, symbol), "wifi.slash", muted);
        painter.setFont(font);
        painter.setPen(muted);
        painter.drawText(QRectF(area.left(), top + symbol + 8, area.width(), QFontMetricsF(font).height()),
                         Qt::AlignHCenter, emptyText());
        return;
    }
    const std::optional<std::string> selected = selection_.value();
    const auto& histories = network_.usageHistory();
    // Stands in for the history of hosts, and of apps that have none recorded yet.
    static const std::vector<double> kNone;
    for (const Row& row : rows_) {
        const QRectF box(6, row.top - verticalScrollBar()->value(), viewport()->width() - 12, row.height);
        // Rows outside the viewport are skipped before iconFor, so an icon is loaded only once its
        // row comes into view.
        if (box.bottom() < 0 || box.top() > viewport()->height()) continue;
        const bool isApp = row.node->kind == FlowNode::Kind::app;
        const auto history = isApp ? histories.find(row.node->id) : histories.end();
        const QIcon icon = isApp && row.node->bundlePath ? iconFor(*row.node->bundlePath) : QIcon();
        TrafficFlowRow::paint(painter, box, *row.node, row.depth, expanded_.contains(row.node->id),
                              selected && *selected == row.node->id, history == histories.end() ? kNone : history->second,
                              icon, environment);
    }
}

void TrafficFlowList::select(const std::string& id) {
    selection_.write(id);
    // The list does not listen to the binding, so it asks for the repaint itself.
    viewport()->update();
}

void TrafficFlowList::mousePressEvent(QMouseEvent* event) {
    const Row* row = rowAt(event->position().y());
    if (!row || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const bool hasHosts = row->node->kind == FlowNode::Kind::app && row->node->children && !row->node->children->empty();
    // A press left of this edge toggles the app and leaves the selection alone. On a host, or an
    // app without hosts, the same spot selects the row.
    const double chevronRight = 8 + row->depth * TrafficFlowRow::kIndent + TrafficFlowRow::kIndent;
    if (hasHosts && event->position().x() < chevronRight) {
        setExpanded(row->node->id, !expanded_.contains(row->node->id));
        return;
    }
    select(row->node->id);
}

void TrafficFlowList::keyPressEvent(QKeyEvent* event) {
    const auto ids = rowIds();
    const auto selected = selection_.value();
    // Also the end when the selected node has no row, for example a host whose app was collapsed.
    auto at = selected ? std::find(ids.begin(), ids.end(), *selected) : ids.end();
    if (event->key() == Qt::Key_Down && !ids.empty()) {
        // Movement wraps around. With rows a, b, c, Down goes from c to a and Up from a to c;
        // without a selected row, Down takes the first and Up the last.
        select(at == ids.end() || at + 1 == ids.end() ? ids.front() : *(at + 1));
    } else if (event->key() == Qt::Key_Up && !ids.empty()) {
        select(at == ids.end() || at == ids.begin() ? ids.back() : *(at - 1));
    } else if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) && at != ids.end()) {
        // The id comes from the local copy in ids, so it stays valid while the rows are rebuilt.
        setExpanded(*at, event->key() == Qt::Key_Right);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// Returns null when the id has no row. Each call makes a new menu that deletes itself on closing,
// so a caller should show it and not keep the pointer.
QMenu* TrafficFlowList::contextMenuFor(const std::string& id) {
    const FlowNode* node = nullptr;
    for (const Row& row : rows_)
        if (row.node->id == id) node = row.node;
    if (!node) return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Returns a handler that owns its text, because the node may be gone by the time the action is
    // triggered.
    auto copy = [this](std::string text) {
        return [this, text] {
            if (FileActionsServicing* actions = flowFileActions(this)) actions->copyToPasteboard(text);
        };
    };
    if (node->kind == FlowNode::Kind::app) {
        if (node->bundlePath) {
            const std::string path = *node->bundlePath;
            addRevealAction(*menu, [this, path] {
                if (FileActionsServicing* actions = flowFileActions(this)) actions->revealInFinder({path});
            });
            connect(menu->addAction(tr("Copy Path")), &QAction::triggered, this, copy(path));
        }
        connect(menu->addAction(tr("Copy Name")), &QAction::triggered, this, copy(node->name));
        if (offersQuit(node->id)) {
            menu->addSeparator();
            // popup does not block, so setTree can replace the tree while the menu is open. The
            // handler therefore carries a copy of the whole node.
            const FlowNode chosen = *node;
            connect(menu->addAction(tr("Quit…")), &QAction::triggered, this, [this, chosen] {
                if (onQuitRequest_) onQuitRequest_(chosen);
            });
        }
    } else {
        connect(menu->addAction(tr("Copy Host")), &QAction::triggered, this, copy(node->name));
        if (node->remote) connect(menu->addAction(tr("Copy Address")), &QAction::triggered, this, copy(*node->remote));
    }
    return menu;
}

void TrafficFlowList::contextMenuEvent(QContextMenuEvent* event) {
    // The row under the pointer is used without selecting it, so the menu may concern a different
    // node from the selected one.
    const Row* row = rowAt(viewport()->mapFrom(this, event->pos()).y());
    if (!row) return;
    if (QMenu* menu = contextMenuFor(row->node->id)) menu->popup(event->globalPos());
}

QString TrafficFlowList::accessibleLabel() const { return tr("Network activity"); }

QString TrafficFlowList::accessibleValue() const {
    const auto selected = selection_.value();
    if (!selected) return {};
    // Searches the tree and not the rows, so the answer does not depend on what is expanded. It is
    // empty without a selection or when the selected node is gone.
    const FlowNode* node = findNode(tree_, selected);
    return node ? QString::fromStdString(node->name) : QString();
}

}  // namespace vantry
