#include "app/views/DesktopSidebarList.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "clean/services/CleanServicing.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "model/DesktopSectionGroup.h"
#include "feedback/services/FeedbackServicing.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "app/views/SidebarRow.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitScrollBar.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButton.h"

#include "ui/views/ViewText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

// The icon of a footer button in a frame 26 wide, centred.
class FooterIcon : public QWidget {
public:
    FooterIcon(const char* symbol, QWidget* parent = nullptr) : QWidget(parent), symbol_(symbol) {
        setFixedSize(26, SidebarRow::kIconSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box((width() - SidebarRow::kIconSide) / 2.0, 0, SidebarRow::kIconSide, SidebarRow::kIconSide);
        SymbolImage::paint(painter, box, symbol_, qcolor(tokens::inkLabel, KitEnvironment::of(this)));
    }

private:
    const char* symbol_;
};

}  // namespace

DesktopSidebarList::DesktopSidebarList(VantryModel& model, QWidget* parent)
    : FollowsEnvironment(parent), model_(model) {
    setMinimumWidth(kMinimumWidth);
    setMaximumWidth(kMaximumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll_ = scroll;
    // The rows take the focus; the area around them is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    useKitScrollBars(scroll);
    list_ = new QWidget;
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 8, 0, 8);
    rows_->setSpacing(0);
    scroll->setWidget(list_);
    // The list lies on the window's ground (setWidget asks it to fill).
    list_->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    footRule_ = new Hairline;
    footRule_->hide();
    column->addWidget(footRule_);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &DesktopSidebarList::followScroll);
    // A window that grows short, or a list given its height only after its
    // page was chosen, keeps the page shown in view.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        showCurrentRow();
        followScroll();
    });

    feedback_ = footerButton(column, tr("Feedback"), "bubble.left.and.text.bubble.right", tr("Send feedback"));
    column->addSpacing(2);
    settings_ = footerButton(column, tr("Settings"), "gearshape", tr("Settings (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText)));
    column->addSpacing(8);
    connect(feedback_, &QAbstractButton::clicked, this, [this] {
        const AppServices* services = KitEnvironment::of(this).services;
        if (services && services->feedback) services->feedback->open();
    });
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        const AppServices* services = KitEnvironment::of(this).services;
        if (services && services->shell) services->shell->openWindow(VantryWindow::settings);
    });

    connect(&model.settings(), &SettingsState::featuresChanged, this, &DesktopSidebarList::rebuild);
    connect(&model, &VantryModel::navigationChanged, this, &DesktopSidebarList::refreshSelection);
    connect(&model.diskScan(), &DiskScanState::phaseChanged, this, &DesktopSidebarList::refreshBadges);
    connect(&model.apps(), &AppsState::updatesChanged, this, &DesktopSidebarList::refreshBadges);
    connect(&model.apps().updatesWaiting().reading(), &FactReadingSignals::changed, this,
            &DesktopSidebarList::refreshBadges);
    connect(&model.apps(), &AppsState::updatesCheckingChanged, this, &DesktopSidebarList::refreshBadges);
    connect(&model.disk(), &DiskState::leftoversChanged, this, &DesktopSidebarList::refreshBadges);
    connect(&model.quickTools(), &QuickToolsState::awakeChanged, this, &DesktopSidebarList::refreshBadges);
    connect(&model.quickTools(), &QuickToolsState::liveChanged, this, &DesktopSidebarList::refreshBadges);
    takeKeys(feedback_);
    takeKeys(settings_);
    rebuild();
    watchServices();
}

std::vector<QWidget*> DesktopSidebarList::keyboardItems() const {
    std::vector<QWidget*> items;
    for (DesktopSection section : shownSections()) items.push_back(row(section));
    items.push_back(feedback_);
    items.push_back(settings_);
    return items;
}

void DesktopSidebarList::takeKeys(QWidget* item) {
    item->installEventFilter(this);
    item->setFocusPolicy(Qt::ClickFocus);
}

void DesktopSidebarList::setTabItem(QWidget* item) {
    if (!item) return;
    tabItem_ = item;
    for (QWidget* each : keyboardItems()) each->setFocusPolicy(each == item ? Qt::StrongFocus : Qt::ClickFocus);
}

bool DesktopSidebarList::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* item = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn) {
        setTabItem(item);
        scroll_->ensureWidgetVisible(item, 0, 0);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const std::vector<QWidget*> items = keyboardItems();
    const auto at = std::find(items.begin(), items.end(), item);
    if (at == items.end()) return false;
    const auto index = at - items.begin();
    qsizetype to = -1;
    switch (key->key()) {
        case Qt::Key_Up: to = index - 1; break;
        case Qt::Key_Down: to = index + 1; break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = static_cast<qsizetype>(items.size()) - 1; break;
        default: return false;
    }
    // At either end the arrows stay put, as a list's do.
    if (to >= 0 && to < static_cast<qsizetype>(items.size())) items[static_cast<std::size_t>(to)]->setFocus(Qt::OtherFocusReason);
    return true;
}

QSize DesktopSidebarList::sizeHint() const { return {kIdealWidth, QWidget::sizeHint().height()}; }

QAbstractButton* DesktopSidebarList::footerButton(QVBoxLayout* column, const QString& title, const char* icon,
                                                  const QString& help) {
    VantryButtonStyle style;
    style.radius = 12;
    style.scaleOnPress = false;
    style.showsHover = true;
    style.washInset = 2;
    auto* button = new VantryButton(style);
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(new FooterIcon(icon));
    auto* name = new KitText(title, styleFont(TextStyle::body), tokens::inkLabel);
    row->addWidget(name, 1);
    button->setContent(label);
    button->setText(title);
    button->setToolTip(help);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // 8 at each side of the button.
    auto* framing = new QHBoxLayout;
    framing->setContentsMargins(8, 0, 8, 0);
    framing->addWidget(button);
    column->addLayout(framing);
    return button;
}

void DesktopSidebarList::rebuild() {
    ChildSwap::clear(rows_);
    rowFor_.clear();
    headings_.clear();
    for (const DesktopSectionGroup& group : DesktopSectionGroup::visible(model_.settings().features())) {
        if (group.title) {
            auto* heading = new KitText(viewText(*group.title), styleFont(TextStyle::subheadline, FontWeight::semibold),
                                        tokens::inkSecondary);
            heading->setContentsMargins(18, 12, 18, 4);
            heading->setAccessibleName(heading->text());
            rows_->addWidget(heading);
            headings_.push_back(heading);
        } else {
            headings_.push_back(nullptr);
        }
        for (DesktopSection section : group.sections) {
            auto* row = new SidebarRow(section);
            takeKeys(row);
            connect(row, &QAbstractButton::clicked, this, [this, section] { model_.navigate(section); });
            rows_->addWidget(row);
            rowFor_[section] = row;
        }
    }
    rows_->addStretch(1);
    refreshSelection();
    refreshBadges();
}

void DesktopSidebarList::refreshSelection() {
    for (auto& [section, row] : rowFor_) row->setSelected(section == model_.desktopSection());
    // Tab comes back to the page shown, unless an item has the focus now.
    const bool focused = tabItem_ && tabItem_->hasFocus();
    if (!focused) {
        const auto shown = rowFor_.find(model_.desktopSection());
        setTabItem(shown != rowFor_.end() ? shown->second : (rowFor_.empty() ? feedback_ : rowFor_.begin()->second));
    }
    showCurrentRow();
}

void DesktopSidebarList::showCurrentRow() {
    if (const auto found = rowFor_.find(model_.desktopSection()); found != rowFor_.end())
        scroll_->ensureWidgetVisible(found->second, 0, 0);
}

void DesktopSidebarList::followScroll() {
    const QScrollBar* bar = scroll_->verticalScrollBar();
    footRule_->setVisible(bar->value() < bar->maximum());
}

std::size_t DesktopSidebarList::activeQuickTools(const QuickToolsState& state) {
    return std::size_t(state.awakeEnabled()) + std::size_t(state.micMuted()) +
           std::size_t(state.presentationActive()) + std::size_t(state.hiddenFilesShown());
}

SidebarBadgeInputs DesktopSidebarList::badgeInputs() const {
    SidebarBadgeInputs inputs;
    inputs.diskScanning = model_.diskScan().phase().kind == DiskScanState::Phase::Kind::scanning;
    inputs.updatesChecking = model_.apps().updatesChecking();
    // The count the Overview and the Updates page show, from their one reading.
    const auto& waiting = model_.apps().updatesWaiting().reading();
    inputs.updatesCollecting = waiting.isCollecting();
    inputs.updateCount = waiting.value().all.size();
    inputs.leftoverScanning = model_.disk().leftoverScanning();
    inputs.leftoverScanned = model_.disk().leftoverScanned();
    // The attributed leftovers join with the leftovers survey.
    const AppServices* services = KitEnvironment::of(this).services;
    if (const CleanServicing* clean = services ? services->clean : nullptr) {
        SidebarBadgeInputs::CleanReading reading;
        reading.isScanning = clean->isScanning();
        if (const auto& progress = clean->scanProgress()) {
            reading.progress = SidebarBadgeInputs::CleanReading::Progress{progress->completedTargets,
                                                                           progress->totalTargets};
        }
        if (const auto& snapshot = clean->snapshot()) reading.findings = snapshot->findings.size();
        inputs.clean = reading;
    }
    inputs.activeQuickTools = activeQuickTools(model_.quickTools());
    return inputs;
}

void DesktopSidebarList::watchServices() {
    if (!rows_) return;  // the environment can speak while the list is being made
    const AppServices* services = KitEnvironment::of(this).services;
    QObject* clean = services ? dynamic_cast<QObject*>(services->clean) : nullptr;
    if (clean == cleanSource_) return;
    if (cleanSource_) disconnect(cleanSource_, nullptr, this, nullptr);
    cleanSource_ = clean;
    if (clean) {
        connect(clean, SIGNAL(scanningChanged()), this, SLOT(refreshBadges()));
        connect(clean, SIGNAL(scanProgressChanged()), this, SLOT(refreshBadges()));
        connect(clean, SIGNAL(snapshotChanged()), this, SLOT(refreshBadges()));
    }
    refreshBadges();
}

SidebarBadge DesktopSidebarList::badge(DesktopSection section) const { return sidebarBadge(section, badgeInputs()); }

void DesktopSidebarList::refreshBadges() {
    const SidebarBadgeInputs inputs = badgeInputs();
    for (auto& [section, row] : rowFor_) row->setBadge(sidebarBadge(section, inputs));
}

std::vector<DesktopSection> DesktopSidebarList::shownSections() const {
    std::vector<DesktopSection> shown;
    for (int index = 0; index < rows_->count(); ++index) {
        if (auto* row = qobject_cast<SidebarRow*>(rows_->itemAt(index)->widget())) shown.push_back(row->section());
    }
    return shown;
}

QStringList DesktopSidebarList::blockHeadings() const {
    QStringList headings;
    for (KitText* heading : headings_) headings << (heading ? heading->text() : QString());
    return headings;
}

SidebarRow* DesktopSidebarList::row(DesktopSection section) const {
    auto found = rowFor_.find(section);
    return found == rowFor_.end() ? nullptr : found->second;
}

}  // namespace vantry
