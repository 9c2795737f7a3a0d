#include "disk/views/DiskQuickLookModal.h"

#include "base/PathText.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskQuickLookPlate.h"
#include "disk/views/DiskQuickLookTray.h"
#include "disk/views/QuickLookParts.h"
#include "files/OpenSafety.h"
#include "files/views/FinderPathBar.h"
#include "model/services/AppServices.h"
#include "platform/qt/FileManagerReveal.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/Hairline.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCommandMonitor.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/ViewText.h"

#include <QApplication>
#include "platform/qt/WorkspaceURL.h"
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include <sys/stat.h>

namespace vantry {

namespace {

using Verdict = FileReviewWalk::Verdict;

constexpr AnimationSpec kTraySpring = AnimationSpec::spring(0.42, 0.86);

// The stage card: "surface-well" with an 18-point rounded edge, a hairline
// rim; its shadow is painted under it by the column.
class StageCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QRectF card = rect();
        const QPainterPath shape = ContinuousShape::roundedRect(card, 18);
        painter.fillPath(shape, qcolor(tokens::surfaceWell, environment));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qcolor(tokens::hairline, environment), 0.5));
        painter.drawPath(ContinuousShape::insetRoundedRect(card, 18, 0.5));
    }
};

// Paints the stage's shadow under it; the card cannot, as it clips.
class ShadowGround : public QWidget {
public:
    ShadowGround(QWidget* card, QWidget* parent) : QWidget(parent), card_(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape(card_->mapTo(parentWidget(), QPoint(0, 0)) - pos(), card_->size());
        ShadowPainter::paint(painter, shape, 18, Shadow{QColor(0, 0, 0, 36), 12, QPointF(0, 4)});
    }

private:
    QWidget* card_;
};

}  // namespace

DiskQuickLookModal::DiskQuickLookModal(DiskScanState& scan, QWidget* parent, Scheduler scheduler)
    : QWidget(parent), scan_(scan) {
    setAccessibleName(tr("Preview"));
    setFocusPolicy(Qt::StrongFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 40, 24, 20);
    column_ = new QWidget;
    outer->addWidget(column_);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    progress_ = new QuickLookProgressBar;
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 34, 0);
    progressRow->addWidget(progress_);
    column->addLayout(progressRow);

    // The stage: the plate with its four controls, a divider, the header, the path.
    stage_ = new StageCard;
    auto* stageColumn = new QVBoxLayout(stage_);
    stageColumn->setContentsMargins(0, 0, 0, 0);
    stageColumn->setSpacing(0);
    previewArea_ = new QWidget;
    auto* previewLayout = new QVBoxLayout(previewArea_);
    plate_ = new DiskQuickLookPlate;
    previewLayout->addWidget(plate_);
    stageColumn->addWidget(previewArea_, 1);
    stageColumn->addWidget(new Hairline(Color(tokens::hairline).opacity(0.5)));
    header_ = new DiskQuickLookHeader;
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(14, 12, 14, 12);
    headerBox->addWidget(header_);
    stageColumn->addLayout(headerBox);
    pathBar_ = new FinderPathBar;
    auto* pathBox = new QVBoxLayout;
    pathBox->setContentsMargins(14, 0, 14, 0);
    pathBox->addWidget(pathBar_);
    stageColumn->addLayout(pathBox);

    keep_ = new KeyCapButton(tr("Keep"), QStringLiteral("\u2191"), std::nullopt, false, previewArea_);
    connect(keep_, &QAbstractButton::clicked, this, [this] {
        moves_->move(0, Verdict::kept, [this] { recordVerdict(Verdict::kept); });
    });
    select_ = new KeyCapButton(tr("Select"), QStringLiteral("\u2193"),
                               QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText), true, previewArea_);
    connect(select_, &QAbstractButton::clicked, this, [this] {
        moves_->move(0, Verdict::added, [this] { recordVerdict(Verdict::added); });
    });
    previous_ = new NavArrow("chevron.left", QStringLiteral("\u2190"), tr("Previous"), previewArea_);
    connect(previous_, &QAbstractButton::clicked, this, [this] { moves_->move(-1, std::nullopt, [this] { stepWalk(-1); }); });
    next_ = new NavArrow("chevron.right", QStringLiteral("\u2192"), tr("Next"), previewArea_);
    connect(next_, &QAbstractButton::clicked, this, [this] { moves_->move(1, std::nullopt, [this] { stepWalk(1); }); });
    previewArea_->installEventFilter(this);
    // The buttons float over the preview's edges: the plate keeps clear of
    // the bands they stand in, so none of them covers a line of its text.
    constexpr int kEdge = 12;
    constexpr int kClear = 6;
    const int arrows = std::max(previous_->sizeHint().width(), next_->sizeHint().width());
    previewLayout->setContentsMargins(kEdge + arrows + kClear, kEdge + keep_->sizeHint().height() + kClear,
                                      kEdge + arrows + kClear, kEdge + select_->sizeHint().height() + kClear);

    auto* shadow = new ShadowGround(stage_, column_);
    shadow->lower();
    column->addWidget(stage_, 1);
    stage_->installEventFilter(this);

    tray_ = new DiskQuickLookTray([this](const std::string& path) { jump(path); },
                                  [this] { setTrayExpanded(!trayExpanded_); });
    column->addWidget(tray_);
    tray_->installEventFilter(this);
    utility_ = new QuickLookUtilityBar([this] { revealCurrent(); }, [this] { openCurrent(); }, [this] { review(); });
    column->addWidget(utility_);
    status_ = new QuickLookStatusLine;
    column->addWidget(status_);

    close_ = new QuickLookCloseButton([this] { endWalk(); }, this);
    panel_ = new DiskQuickLookSelectionPanel([this](const std::string& path) { jump(path); },
                                             [this] { collapseTray(); }, this);
    panel_->hide();
    DiskQuickLookMovesContext context;
    context.currentPath = [this] { return currentPath(); };
    context.displayName = [this](const std::string& path) { return displayName(path); };
    context.selected = [this](const std::string& path) { return scan_.selection().paths.contains(path); };
    context.previewFrame = [this] { return previewFrame_; };
    context.trayFrame = [this] { return trayFrame_; };
    context.historyChanged = [this] { historyChanged(); };
    context.service = [this] { return service(); };
    moves_ = std::make_unique<DiskQuickLookMoves>(*this, std::move(scheduler),
                                                  DiskQuickLookMoveControls{previous_, next_, keep_, select_},
                                                  std::move(context));

    keys_ = new KeyCommandMonitor(this, [this](KeyCommand command) { return handleKey(command); });

    connect(&scan_, &DiskScanState::reviewChanged, this, &DiskQuickLookModal::walkChanged);
    connect(&scan_, &DiskScanState::selectionChanged, this, &DiskQuickLookModal::refreshTray);
    connect(&scan_, &DiskScanState::resultsChanged, this, [this] {
        rebuildLookups();
        refreshTray();
        refreshStage();
    });

    historyLength_ = scan_.quickLook() ? scan_.quickLook()->walk.history.size() : 0;
    rebuildLookups();
    refreshTray();
    refreshStage();
}

DiskQuickLookModal::~DiskQuickLookModal() {
    qApp->removeEventFilter(this);
    moves_->clearUndo();
}

// MARK: The walk as read

DiskServicing* DiskQuickLookModal::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

bool DiskQuickLookModal::reduceMotion() const { return KitEnvironment::systemReduceMotion(); }

std::optional<std::string> DiskQuickLookModal::currentPath() const {
    const auto& look = scan_.quickLook();
    if (!look || !look->walk.indexInRange()) return std::nullopt;
    return look->walk.paths[static_cast<std::size_t>(look->walk.index)];
}

std::optional<FileCandidate> DiskQuickLookModal::candidate(const std::string& path) const {
    auto found = measured_.find(path);
    return found == measured_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> DiskQuickLookModal::reason(const std::string& path) const {
    auto found = reasons_.find(path);
    return found == reasons_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<QuickLookElsewhere> DiskQuickLookModal::elsewhere(const std::string& path) const {
    auto found = elsewhere_.find(path);
    return found == elsewhere_.end() ? std::nullopt : std::optional(found->second);
}

std::string DiskQuickLookModal::displayName(const std::string& path) const {
    auto found = measured_.find(path);
    return found != measured_.end() ? found->second.name : lastPathComponent(path);
}

void DiskQuickLookModal::rebuildLookups() {
    std::vector<FileCandidate> all;
    const auto& everything = scan_.everything();
    if (everything) all.reserve(everything->size() + scan_.openedFolderFiles().size());
    if (everything) {
        for (const FileCandidate& file : *everything) all.push_back(file);
    }
    for (const auto& [path, file] : scan_.openedFolderFiles()) all.push_back(file);
    const auto& safe = *scan_.safeFiles();
    const auto& needsYou = *scan_.needsYouFiles();
    measured_ = QuickLookWording::measured(safe, needsYou, all);
    reasons_ = QuickLookWording::reasons(safe, needsYou);
    elsewhere_ = QuickLookWording::elsewhereMarks(safe, needsYou);
}

void DiskQuickLookModal::refreshTray() {
    const auto& look = scan_.quickLook();
    trayFiles_ = QuickLookWording::trayFiles(look ? look->walk.addedPaths() : std::vector<std::string>{},
                                             scan_.selection().paths, measured_,
                                             look ? look->category : std::nullopt);
    const auto current = currentPath();
    tray_->setFiles(trayFiles_, current, trayExpanded_);
    utility_->setSelectedCount(static_cast<std::int64_t>(trayFiles_.size()));
    if (trayExpanded_) panel_->setFiles(trayFiles_, current);
    placeOverlays();
}

// MARK: Walk changes

void DiskQuickLookModal::walkChanged() {
    const auto& look = scan_.quickLook();
    if (!look) {
        // The overlay takes the modal away; its verdicts leave the Edit menu now.
        moves_->clearUndo();
        return;
    }
    const std::size_t length = look->walk.history.size();
    refreshStage();
    if (length != historyLength_) {
        historyLength_ = length;
        // Inside a move the announcement waits until the move has queued it.
        if (!moves_->holdsHistory()) historyChanged();
    } else {
        tray_->setFiles(trayFiles_, currentPath(), trayExpanded_);
        if (trayExpanded_) panel_->setFiles(trayFiles_, currentPath());
    }
}

void DiskQuickLookModal::historyChanged() {
    refreshTray();
    moves_->announcePendingVoice(trayFiles_);
}

void DiskQuickLookModal::refreshStage() {
    const auto& look = scan_.quickLook();
    const auto path = currentPath();
    const auto file = path ? candidate(*path) : std::nullopt;
    const auto why = path ? reason(*path) : std::nullopt;
    plate_->present(path, file, why, look ? look->walk.neighbours(3) : std::vector<std::string>{});
    header_->setFile(file, path ? elsewhere(*path) : std::nullopt);
    pathBar_->setVisible(file.has_value());
    if (file) pathBar_->setPath(file->path);
    const auto count = look ? static_cast<std::int64_t>(look->walk.paths.size()) : 0;
    const auto index = look ? static_cast<std::int64_t>(look->walk.index) : 0;
    previous_->setEnabled(look && index > 0);
    next_->setEnabled(look && index + 1 < count);
    progress_->setVisible(count > 0);
    progress_->setPosition(index + 1, count);
    status_->setPosition(count > 0 ? std::optional(index + 1) : std::nullopt, count);
}

// MARK: Actions

void DiskQuickLookModal::collapseTray() { setTrayExpanded(false); }

void DiskQuickLookModal::setTrayExpanded(bool expanded) {
    if (expanded == trayExpanded_) return;
    MotionTransaction::Scope scope(reduceMotion() ? std::nullopt : std::optional(kTraySpring));
    trayExpanded_ = expanded;
    tray_->setFiles(trayFiles_, currentPath(), trayExpanded_);
    if (trayExpanded_) panel_->setFiles(trayFiles_, currentPath());
    placeOverlays();
}

void DiskQuickLookModal::endWalk() {
    if (!service()) return;
    scan_.setQuickLook(std::nullopt);
}

void DiskQuickLookModal::jump(const std::string& path) {
    if (DiskServicing* disk = service()) disk->jumpQuickLook(path);
}

void DiskQuickLookModal::revealCurrent() {
    const auto path = currentPath();
    DiskServicing* disk = service();
    if (path && disk) disk->revealInFinder({*path});
}

bool DiskQuickLookModal::opensWithItsApp(const std::string& path) {
    struct stat info {};
    const bool executable = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111);
    const QString mime = QtFileTypes::mimeTypeOfFile(path).name();
    return opensAsDocument(mime.toStdString(), executable, lastPathComponent(path));
}

void DiskQuickLookModal::openCurrent() {
    const auto path = currentPath();
    if (!path || !service()) return;
    // A program, script or desktop entry would run: show it instead.
    if (!opensWithItsApp(*path)) {
        revealInFileManager(*path);
        return;
    }
    openWorkspaceURL(QUrl::fromLocalFile(viewText(*path)));
}

void DiskQuickLookModal::review() {
    if (DiskServicing* disk = service()) disk->reviewFromQuickLook();
}

void DiskQuickLookModal::stepWalk(int offset) {
    if (DiskServicing* disk = service()) disk->stepQuickLook(offset);
}

void DiskQuickLookModal::recordVerdict(Verdict verdict) {
    if (DiskServicing* disk = service()) disk->recordQuickLookVerdict(verdict);
}

bool DiskQuickLookModal::handleKey(KeyCommand command) {
    // A modal fading out after its walk ended takes no keys.
    if (!service() || !scan_.quickLook()) return false;
    switch (command) {
        case KeyCommand::left: moves_->move(-1, std::nullopt, [this] { stepWalk(-1); }); break;
        case KeyCommand::right: moves_->move(1, std::nullopt, [this] { stepWalk(1); }); break;
        case KeyCommand::up: moves_->move(0, Verdict::kept, [this] { recordVerdict(Verdict::kept); }); break;
        case KeyCommand::down:
        case KeyCommand::delete_: moves_->move(0, Verdict::added, [this] { recordVerdict(Verdict::added); }); break;
        case KeyCommand::space:
        case KeyCommand::escape:
            if (trayExpanded_) {
                collapseTray();
            } else {
                endWalk();
            }
            break;
    }
    return true;
}

// MARK: Layout and events

bool DiskQuickLookModal::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((watched == stage_ || watched == tray_) && (type == QEvent::Move || type == QEvent::Resize)) {
        measureFrames();
    }
    if (watched == previewArea_ && type == QEvent::Resize) {
        const QRect area = previewArea_->rect();
        const QSize keep = keep_->sizeHint();
        keep_->setGeometry(QRect(QPoint((area.width() - keep.width()) / 2, 12), keep));
        const QSize select = select_->sizeHint();
        select_->setGeometry(QRect(QPoint((area.width() - select.width()) / 2, area.height() - 12 - select.height()), select));
        const QSize arrow = previous_->sizeHint();
        const int y = (area.height() - arrow.height()) / 2;
        previous_->setGeometry(QRect(QPoint(12, y), arrow));
        next_->setGeometry(QRect(QPoint(area.width() - 12 - arrow.width(), y), arrow));
        for (QWidget* control : {static_cast<QWidget*>(keep_), static_cast<QWidget*>(select_),
                                 static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_)}) {
            control->raise();
        }
    }
    // Ctrl+R and Ctrl+O belong to the walk while it is shown, ahead of the menus.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        const bool ours = target && target->window() == window();
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (ours && modifiers == Qt::ControlModifier && (key->key() == Qt::Key_R || key->key() == Qt::Key_O) &&
            service() && scan_.quickLook()) {
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (key->key() == Qt::Key_R) {
                revealCurrent();
            } else {
                openCurrent();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DiskQuickLookModal::measureFrames() {
    previewFrame_ = QRectF(stage_->mapTo(this, QPoint(0, 0)), stage_->size());
    trayFrame_ = QRectF(tray_->mapTo(this, QPoint(0, 0)), tray_->size());
    if (auto* shadow = column_->findChild<ShadowGround*>(QString(), Qt::FindDirectChildrenOnly)) {
        shadow->setGeometry(column_->rect());
        shadow->update();
    }
    placeOverlays();
}

void DiskQuickLookModal::placeOverlays() {
    close_->move(width() - 24 - close_->width(), 40 - close_->height() / 2 - 4);
    close_->raise();
    const bool showPanel = trayExpanded_ && previewFrame_.height() > 1 && !trayFiles_.empty();
    const Transition panelLook = Transition::move(Qt::BottomEdge).combined(Transition::fade());
    if (showPanel) {
        panel_->setGeometry(previewFrame_.toAlignedRect());
        panel_->raise();
        if (!panelShown_) MotionTransition::insert(panel_, panelLook);
    } else if (panelShown_) {
        MotionTransition::remove(panel_, panelLook);
    }
    panelShown_ = showPanel;
    moves_->raiseFlight();
}

void DiskQuickLookModal::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(tokens::surfacePanel, KitEnvironment::of(this)));
}

void DiskQuickLookModal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    measureFrames();
}

void DiskQuickLookModal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
    rebuildLookups();
    refreshTray();
    refreshStage();
    measureFrames();
}

void DiskQuickLookModal::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    // No verdict of a closed walk can be taken back from the Edit menu.
    moves_->clearUndo();
    QWidget::hideEvent(event);
}

}  // namespace vantry
