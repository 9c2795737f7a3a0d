#include "monitoring/views/MemoryRescueSheet.h"

#include "model/MemoryPlan.h"
#include "model/services/AppServices.h"
#include "monitoring/services/MemoryService.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "processes/AppUsageGathering.h"
#include "processes/services/ProcessServicing.h"
#include "running/services/RunningAppsReading.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/Spinner.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"
#include "base/services/LocalizedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <unistd.h>

namespace vantry {

namespace {

QString qs(const std::string& value) { return QString::fromStdString(value); }

AppServices* rescueServices(const QWidget* widget) { return KitEnvironment::of(widget).services; }

// A rounded panel: a fill, and optionally a 0.5-pixel separator edge inside it.
class Panel : public QWidget {
public:
    Panel(ColorToken fill, bool outlined) : fill_(fill), outlined_(outlined) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        const QPainterPath shape = ContinuousShape::roundedRect(box, 12);
        painter.fillPath(shape, toQColor(environment.color(fill_)));
        if (!outlined_) return;
        painter.setPen(QPen(toQColor(environment.color(tokens::hairline)), 0.5));
        painter.drawPath(shape);
    }

private:
    ColorToken fill_;
    bool outlined_;
};

// The app's icon, clipped to a rounded square of radius 7.
class RoundedIcon : public QWidget {
public:
    explicit RoundedIcon(QIcon icon) : icon_(std::move(icon)) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipPath(ContinuousShape::roundedRect(QRectF(rect()), 7));
        icon_.paint(&painter, rect());
    }

private:
    QIcon icon_;
};

KitText* sectionTitle(const QString& title) {
    auto* label = new KitText(title, FontSpec{pixelSize(TextStyle::caption), FontWeight::bold, FontDesign::monospaced},
                              tokens::inkMuted);
    label->setUppercase(true);
    label->setTracking(0.6);
    return label;
}

// A name or subtitle kept to one line, cut at its tail when the card is narrow.
KitText* oneLine(const QString& text, const FontSpec& font, const Color& color) {
    auto* label = new KitText(text, font, color);
    label->setCut(TextCut::tail);
    return label;
}

KitText* calloutLine(const QString& line) {
    auto* label = new KitText(line, styleFont(TextStyle::callout), tokens::inkMuted);
    growsWithLines(label);
    return label;
}

QWidget* section(const QString& title, const QString& line) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(sectionTitle(title));
    column->addWidget(calloutLine(line));
    return box;
}

// The subtitle of a plan item.
QString itemSubtitle(const MemoryPlanItem& item) {
    if (item.managedBy) {
        return MemoryRescueSheet::tr("%1 · %2 will respawn it").arg(qs(item.reason), qs(*item.managedBy));
    }
    if (!item.restartHint.empty()) return qs(item.reason) + QStringLiteral(" · ") + qs(item.restartHint);
    return qs(item.reason);
}

// A plan row: the whole row is one button that toggles the item.
class PlanRow : public VantryButton {
public:
    PlanRow(const MemoryPlanItem& item, bool selected, std::function<void()> toggle)
        : VantryButton(VantryButtonStyle{12, false, true, 0}) {
        setText(qs(item.title));
        setObjectName(QStringLiteral("plan-%1").arg(item.id));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(10);
        checkbox = new Checkbox(selected ? CheckState::on : CheckState::off, toggle);
        checkbox->setColors(tokens::brand2, tokens::inkMuted);
        layout->addWidget(checkbox);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        lines->addWidget(oneLine(qs(item.title), styleFont(TextStyle::body, FontWeight::medium), tokens::inkLabel));
        lines->addWidget(oneLine(itemSubtitle(item), styleFont(TextStyle::subheadline), tokens::inkMuted));
        layout->addLayout(lines, 1);
        layout->addSpacing(8);
        layout->addWidget(new KitText(qs(formatSizeGB(item.gb)),
                                      FontSpec{pixelSize(TextStyle::callout), FontWeight::semibold, FontDesign::monospaced},
                                      tokens::inkBody));
        setContent(row);
        connect(this, &QAbstractButton::clicked, this, [toggle] { toggle(); });
    }
    Checkbox* checkbox;
};

// An indented separator between plan rows.
QWidget* rowDivider() {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(38, 0, 0, 0);
    layout->addWidget(new Hairline);
    return holder;
}

TintPillButton* cardPill(const QString& title, ColorToken tint) {
    return new TintPillButton(title, std::nullopt, tint,
                              TintPillButton::Look{styleFont(TextStyle::callout, FontWeight::semibold), 12, 8, 0.14, 0});
}

}  // namespace

MemoryRescueSheet::MemoryRescueSheet(MemoryState& memory, VitalsState& vitals, ProcessState& process,
                                     std::function<void()> dismiss, ProcessAppLookup desktopApp, QWidget* parent)
    : CardSurface(26, std::nullopt, parent),
      memory_(memory),
      vitals_(vitals),
      process_(process),
      dismiss_(std::move(dismiss)),
      desktopApp_(desktopApp ? std::move(desktopApp) : sharedDesktopAppLookup()) {
    setFixedSize(kWidth, kHeight);
    auto* column = contentLayout();
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 20, 20, 20);
    headerRow->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new KitText(tr("Free up memory"), styleFont(TextStyle::title2, FontWeight::bold), tokens::inkLabel));
    subtitle_ = new KitText(QString(), FontSpec{pixelSize(TextStyle::callout), FontWeight::regular, FontDesign::monospaced},
                            tokens::inkMuted);
    titles->addWidget(subtitle_);
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(makeSheetCloseButton([this] { close(); }), 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(new Hairline);

    scroll_ = new ClearScrollArea;
    column->addWidget(scroll_, 1);

    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] { close(); });
    connect(&memory_, &MemoryState::confirmChanged, this, &MemoryRescueSheet::renderContent);
    connect(&vitals_, &VitalsState::nowChanged, this, &MemoryRescueSheet::renderHeader);
    connect(&process_, &ProcessState::snapshotChanged, this, &MemoryRescueSheet::renderContent);
    connect(&process_, &ProcessState::suspendedPidsChanged, this, &MemoryRescueSheet::renderContent);
    render();
}

void MemoryRescueSheet::showEvent(QShowEvent* event) {
    CardSurface::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    if (auto* services = rescueServices(this); services && services->memory) services->memory->preparePlan();
}

void MemoryRescueSheet::render() {
    renderHeader();
    renderContent();
}

void MemoryRescueSheet::renderHeader() {
    const VitalsSnapshot& now = vitals_.now();
    const auto used = static_cast<long long>(std::round(now.memUsedPct));
    subtitle_->setText(tr("%1% used · pressure %2% · %3 swap")
                           .arg(used)
                           .arg(now.memPressurePct)
                           .arg(qs(formatSizeGB(now.swapGB))));
}

void MemoryRescueSheet::renderContent() {
    // What the user sees now decides what Pause and Quit address.
    const auto& snapshot = process_.snapshot();
    const std::vector<TrackedProcess> none;
    const auto& processes = snapshot ? snapshot->processes() : none;
    auto top = topAppsByFootprint(processes, 1, desktopApp_);
    heaviest_ = top.empty() ? std::nullopt : std::optional(top.front());
    pausable_.clear();
    quittable_.clear();
    appTotalGB_ = 0;
    if (heaviest_) {
        const auto& suspended = process_.suspendedPids();
        for (const ProcessToken& token : heaviest_->tokens()) {
            const TrackedProcess* process = snapshot->process(token.pid);
            if (!process) continue;
            appTotalGB_ += process->footprintGB;
            if (!isUserPausable(*process, ::getuid())) continue;
            quittable_.push_back(token);
            if (!suspended.contains(process->pid)) pausable_.push_back(token);
        }
    }

    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    column->addWidget(reclaimSection());
    if (heaviest_) column->addWidget(heaviestSection());
    column->addStretch(1);
    scroll_->replaceContent(content_);
}

QWidget* MemoryRescueSheet::reclaimSection() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(section(tr("Reclaim"), tr("Close what you are not using and clear leftover files. Review the list "
                                                "— only checked items are freed.")));
    freeButton_ = nullptr;
    const auto& plan = memory_.confirm();
    if (!plan) {
        auto* analyzing = new QWidget;
        auto* row = new QHBoxLayout(analyzing);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(8);
        row->addWidget(new Spinner(Spinner::Size::small));
        row->addWidget(new KitText(tr("Analyzing memory…"), styleFont(TextStyle::callout), tokens::inkMuted));
        row->addStretch(1);
        column->addWidget(analyzing);
        return box;
    }
    if (plan->items.empty()) {
        auto* panel = new Panel(tokens::surfaceFill, false);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(calloutLine(tr("Nothing idle to reclaim right now — your memory is being used by active apps.")));
        column->addWidget(panel);
        return box;
    }
    auto* card = new Panel(tokens::surfaceCard, true);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < plan->items.size(); ++i) {
        const MemoryPlanItem& item = plan->items[i];
        if (i > 0) rows->addWidget(rowDivider());
        const int id = item.id;
        rows->addWidget(new PlanRow(item, plan->selected.contains(id), [this, id] { toggle(id); }));
    }
    column->addWidget(card);
    if (!plan->note.empty()) column->addWidget(calloutLine(qs(plan->note)));

    double selectedGB = 0;
    for (const auto& item : plan->selectedItems()) selectedGB += item.gb;
    freeButton_ = new TintPillButton(tr("Free %1").arg(qs(formatSizeGB(selectedGB))), std::nullopt, tokens::brand2,
                                     TintPillButton::Look{styleFont(TextStyle::body, FontWeight::bold), 16, 12, 1, 0,
                                                          Color(tokens::white), true});
    freeButton_->setEnabled(!plan->selectedItems().empty());
    connect(freeButton_, &QAbstractButton::clicked, this, &MemoryRescueSheet::freeSelected);
    column->addWidget(freeButton_);
    return box;
}

QWidget* MemoryRescueSheet::heaviestSection() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(section(tr("Heaviest app"), tr("Pause to freeze it (reversible), or quit to reclaim now.")));

    auto* card = new Panel(tokens::surfaceCard, true);
    card->setObjectName(QStringLiteral("heaviest-card"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new RoundedIcon(SystemArtwork::iconForFile(heaviest_->bundlePath)));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(oneLine(qs(heaviest_->name), styleFont(TextStyle::headline), tokens::inkLabel));
    lines->addWidget(oneLine(qs(localizedCount("{count, plural, one {%@ · # process} other {%@ · # processes}}",
                                                   static_cast<std::int64_t>(heaviest_->pids.size()),
                                                   {formatSizeGB(appTotalGB_)})),
                                 FontSpec{pixelSize(TextStyle::subheadline), FontWeight::regular, FontDesign::monospaced},
                                 tokens::inkMuted));
    row->addLayout(lines, 1);
    row->addSpacing(8);
    pauseButton_ = nullptr;
    if (!pausable_.empty()) {
        pauseButton_ = cardPill(tr("Pause"), tokens::violet);
        connect(pauseButton_, &QAbstractButton::clicked, this, &MemoryRescueSheet::pauseHeaviest);
        row->addWidget(pauseButton_);
    }
    // Whose process: an app with nothing the user may end is offered no quit.
    quitButton_ = nullptr;
    if (!quittable_.empty()) {
        quitButton_ = cardPill(tr("Quit"), tokens::redText);
        connect(quitButton_, &QAbstractButton::clicked, this, &MemoryRescueSheet::askToQuit);
        row->addWidget(quitButton_);
    }
    column->addWidget(card);
    return box;
}

QWidget* MemoryRescueSheet::planRow(int id) const {
    return content_ ? content_->findChild<QWidget*>(QStringLiteral("plan-%1").arg(id)) : nullptr;
}

void MemoryRescueSheet::close() {
    if (auto* services = rescueServices(this); services && services->memory) services->memory->discardPlan();
    if (dismiss_) dismiss_();
}

void MemoryRescueSheet::toggle(int id) {
    const auto& plan = memory_.confirm();
    if (!plan) return;
    std::set<int> selected = plan->selected;
    if (!selected.erase(id)) selected.insert(id);
    memory_.setConfirmSelection(std::move(selected));
}

void MemoryRescueSheet::freeSelected() {
    const auto& plan = memory_.confirm();
    if (!plan || plan->selectedItems().empty()) return;
    if (auto* services = rescueServices(this); services && services->memory) {
        services->memory->closeSelected(plan->items, plan->selected);
    }
    if (dismiss_) dismiss_();
}

void MemoryRescueSheet::pauseHeaviest() {
    auto* services = rescueServices(this);
    if (services && services->processes && !pausable_.empty()) services->processes->pause(pausable_);
}

void MemoryRescueSheet::askToQuit() {
    if (!heaviest_ || confirmQuit_) return;
    confirmQuit_ = true;
    const AppUsage app = *heaviest_;
    const QString name = qs(app.name);
    confirmation_ = new ConfirmationDialog(
        this, tr("Quit %1?").arg(name),
        tr("%1 is told to stop, then forced a moment later if it is still running. It is not asked to save first, so "
           "unsaved work is lost.")
            .arg(name),
        tr("Quit"),
        [this, tokens = quittable_] {
            confirmQuit_ = false;
            auto* services = rescueServices(this);
            // The app's processes the user saw and may end; the service keeps those the scan still holds.
            if (services && services->processes) services->processes->quit(tokens);
            if (dismiss_) dismiss_();
        },
        [this] { confirmQuit_ = false; });
}

}  // namespace vantry
