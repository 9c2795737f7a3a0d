#include "processes/views/BatterySaverView.h"
#include "ui/views/GraphicsEffects.h"

#include "helper/services/EnergyServicing.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "processes/SystemProcessNames.h"
#include "processes/services/ProcessServicing.h"
#include "processes/BatterySaver.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/HogIcon.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SheetCloseButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/WrappedText.h"
#include "base/services/LocalizedText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <unistd.h>

namespace vantry {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// One figure of the battery strip: a large value over a small label.
QWidget* figure(KitText*& value, KitText*& label) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    value = new KitText(QString(), FontSpec{22, FontWeight::semibold}.monospacedDigits(), tokens::inkLabel);
    label = new KitText(QString(), styleFont(TextStyle::caption), tokens::inkMuted);
    column->addWidget(value);
    column->addWidget(label);
    return box;
}

TintPillButton* rowButton(const QString& title, const char* symbol, ColorToken tint) {
    return new TintPillButton(title, std::string(symbol), tint,
                              TintPillButton::Look{styleFont(TextStyle::subheadline, FontWeight::medium), 8, 3, 0.1, 0.35});
}

}  // namespace

BatterySaverView::BatterySaverView(ProcessState& process, VitalsState& vitals, PowerState& power,
                                   std::function<void()> dismiss, QWidget* parent)
    : CardSurface(26, std::nullopt, parent),
      process_(process),
      vitals_(vitals),
      power_(power),
      dismiss_(std::move(dismiss)) {
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    auto* column = contentLayout();
    column->setSpacing(0);

    // Header.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 18, 16, 14);
    headerRow->setSpacing(10);
    headerRow->addWidget(new SymbolGlyph("leaf.fill", 17, tokens::greenChipInk), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new KitText(tr("Battery Saver"), styleFont(TextStyle::title3, FontWeight::bold), tokens::inkLabel));
    titles->addWidget(new KitText(tr("Pause heavy apps to stretch your charge — reversible."),
                                  styleFont(TextStyle::callout), tokens::inkMuted));
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(makeSheetCloseButton([this] {
                             if (dismiss_) dismiss_();
                         }),
                         0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(new Hairline);

    // Battery strip and Energy Mode.
    auto* battery = new QWidget;
    auto* batteryRow = new QHBoxLayout(battery);
    batteryRow->setContentsMargins(20, 14, 20, 14);
    batteryRow->setSpacing(24);
    KitText* labels[3] = {};
    for (int i = 0; i < 3; ++i) batteryRow->addWidget(figure(figures_[static_cast<std::size_t>(i)], labels[i]));
    batteryRow->addStretch(1);
    labels[0]->setText(tr("charge"));
    timeLabel_ = labels[1];
    labels[2]->setText(tr("draw now"));
    column->addWidget(battery);
    auto* energy = new QWidget;
    auto* energyRow = new QHBoxLayout(energy);
    energyRow->setContentsMargins(20, 0, 20, 14);
    energyRow->setSpacing(12);
    energyRow->addWidget(new KitText(tr("Energy mode"), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody));
    energyRow->addStretch(1);
    energyHolder_ = new QVBoxLayout;
    energyRow->addLayout(energyHolder_);
    column->addWidget(energy);
    column->addWidget(new Hairline);

    // List header and list.
    auto* listHeader = new QWidget;
    auto* listHeaderRow = new QHBoxLayout(listHeader);
    listHeaderRow->setContentsMargins(20, 12, 20, 6);
    const FontSpec heading = FontSpec{10, FontWeight::bold, FontDesign::monospaced};
    listHeaderRow->addWidget(new KitText(tr("BIGGEST BATTERY USERS"), heading, tokens::inkMuted));
    listHeaderRow->addStretch(1);
    listHeaderRow->addWidget(new KitText(tr("PWR"), heading, tokens::inkMuted));
    column->addWidget(listHeader);
    scroll_ = new ClearScrollArea;
    column->addWidget(scroll_, 1);

    // Footer.
    footerRule_ = new Hairline;
    column->addWidget(footerRule_);
    footer_ = new QWidget;
    auto* footerRow = new QHBoxLayout(footer_);
    footerRow->setContentsMargins(20, 10, 16, 12);
    footerRow->setSpacing(8);
    footerRow->addWidget(new SymbolGlyph("info.circle", 12, tokens::inkMuted), 0, Qt::AlignTop);
    auto* footerText = new KitText(QString(), styleFont(TextStyle::subheadline), tokens::inkMuted);
    growsWithLines(footerText);
    footerText_ = footerText;
    footerRow->addWidget(footerText_, 1);
    auto* resumeAll = new TintPillButton(tr("Resume all"), std::nullopt, tokens::greenChipInk,
                                         TintPillButton::Look{styleFont(TextStyle::callout, FontWeight::semibold), 8, 4, 0, 0});
    connect(resumeAll, &QAbstractButton::clicked, this, [this] {
        if (auto* services = KitEnvironment::servicesOf(this); services && services->processes) services->processes->resumeAll();
    });
    footerRow->addWidget(resumeAll, 0, Qt::AlignVCenter);
    column->addWidget(footer_);

    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] {
        if (dismiss_) dismiss_();
    });
    connect(&process_, &ProcessState::snapshotChanged, this, &BatterySaverView::rebuildRows);
    connect(&process_, &ProcessState::suspendedPidsChanged, this, &BatterySaverView::rebuildRows);
    connect(&vitals_, &VitalsState::nowChanged, this, &BatterySaverView::rebuildBattery);
    connect(&power_, &PowerState::energyChanged, this, &BatterySaverView::rebuildEnergy);
    rebuild();
}

void BatterySaverView::rebuild() {
    rebuildBattery();
    rebuildEnergy();
    rebuildRows();
}

void BatterySaverView::rebuildBattery() {
    const auto& battery = vitals_.now().battery;
    figures_[0]->setText(text(BatterySaver::chargeText(battery)));
    figures_[1]->setText(text(BatterySaver::timeLeftText(battery)));
    figures_[2]->setText(text(BatterySaver::drawText(battery)));
    timeLabel_->setText(BatterySaver::timeLeftLabel(battery) == "to full" ? tr("to full") : tr("left"));
}

void BatterySaverView::rebuildEnergy() {
    const PowerState& power = power_;
    if (!energyNote_) {
        energyNote_ = new KitText(QString(), styleFont(TextStyle::footnote), tokens::inkMuted);
        energyNote_->setWraps(true);
        energyHolder_->addWidget(energyNote_);
    }
    const bool unavailable = power.energyModes().empty();
    energyNote_->setText(QString::fromStdString(power.energyUnavailable()));
    energyNote_->setVisible(unavailable && !power.energyUnavailable().empty());
    if (energyStrip_) energyStrip_->setVisible(!unavailable);
    if (!energyStrip_) {
        energyStrip_ = ModeStrip::of<EnergyMode>("Energy mode", power.energyModes(), power.energyMode(),
                                                 power.energyBusy(), [this](const EnergyMode& mode) {
                                                     auto* services = KitEnvironment::servicesOf(this);
                                                     if (services && services->energy) services->energy->setMode(mode);
                                                 });
        energyStrip_->setVisible(!unavailable);
        energyHolder_->addWidget(energyStrip_);
        return;
    }
    // The offered modes rarely change; a new strip then takes the old one's place.
    if (energyStrip_->labels().size() != static_cast<int>(power.energyModes().size())) {
        ChildSwap::retire(energyStrip_);
        rebuildEnergy();
        return;
    }
    energyStrip_->setSelected(ModeStrip::indexOf(power.energyModes(), power.energyMode()));
    energyStrip_->setBusy(power.energyBusy());
}

void BatterySaverView::rebuildRows() {
    const ProcessState& state = process_;
    rows_ = BatterySaver::batteryUsers(state.snapshot(), state.suspendedPids(), ::getuid());
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(12, 0, 12, 8);
    column->setSpacing(0);
    if (rows_.empty()) {
        auto* empty = new KitText(tr("Nothing pausable is drawing power right now."), styleFont(TextStyle::callout),
                                  tokens::inkMuted);
        empty->setAlignment(Qt::AlignCenter);
        column->addSpacing(24);
        column->addWidget(empty);
    }
    for (const auto& process : rows_) column->addWidget(makeRow(process, state.suspendedPids().contains(process.pid)));
    column->addStretch(1);
    // The scroll position survives the new scan.
    scroll_->replaceContent(list);
    rowsView_ = list;

    const auto paused = static_cast<qlonglong>(state.suspendedPids().size());
    footerRule_->setVisible(paused > 0);
    footer_->setVisible(paused > 0);
    static_cast<KitText*>(footerText_)
        ->setText(QString::fromStdString(localizedCount(
            "{count, plural, one {# paused. It's frozen — resume before using it. Vantry auto-resumes on quit or sleep.} "
            "other {# paused. They're frozen — resume before using them. Vantry auto-resumes on quit or sleep.}}",
            paused)));
    updateGeometry();
}

QWidget* BatterySaverView::makeRow(const TrackedProcess& process, bool paused) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("row-%1").arg(process.pid));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    auto* icon = new HogIcon(process.executablePath.empty() ? std::nullopt : std::optional(process.executablePath));
    icon->setFixedSize(22, 22);
    if (paused) {
        auto* dim = new QGraphicsOpacityEffect(icon);
        dim->setOpacity(0.5);
        GraphicsEffects::attach(icon, dim);
    }
    layout->addWidget(icon);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(new KitText(text(process.displayName()), styleFont(TextStyle::body, FontWeight::medium),
                                 tokens::inkLabel));
    QString caption;
    if (paused) {
        caption = tr("Paused — frozen until resumed");
    } else if (auto note = process.pauseNote()) {
        caption = text(*note);
    } else if (auto role = processFriendlyLabel(process)) {
        caption = text(*role);
    } else {
        caption = tr("background process");
    }
    lines->addWidget(new KitText(caption, styleFont(TextStyle::subheadline), paused ? tokens::violet : tokens::inkMuted));
    layout->addLayout(lines, 1);

    auto* power = new KitText(text(BatterySaver::drainScoreText(process)),
                              FontSpec{12, FontWeight::semibold, FontDesign::monospaced},
                              ColorToken(ColorName::find(BatterySaver::drainScoreColour(process)).value_or(tokens::inkMuted.name)));
    power->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    power->setFixedWidth(34);
    layout->addWidget(power);

    const std::string name = process.displayName();
    const ProcessToken token = process.token();
    TintPillButton* toggle = paused ? rowButton(tr("Resume"), "play.fill", tokens::greenAccent)
                                    : rowButton(tr("Pause"), "pause.fill", tokens::violet);
    connect(toggle, &QAbstractButton::clicked, this, [this, paused, token, name] {
        auto* services = KitEnvironment::servicesOf(this);
        if (!services || !services->processes) return;
        if (paused) services->processes->resumeProcess(token, name);
        else services->processes->pauseProcess(token, name);
    });
    layout->addWidget(toggle);
    auto* quit = rowButton(tr("Quit"), "xmark", tokens::inkMuted);
    quit->setAccessibleName(tr("Quit process"));
    connect(quit, &QAbstractButton::clicked, this, [this, process] { requestQuit(process); });
    layout->addWidget(quit);
    return row;
}

void BatterySaverView::requestQuit(const TrackedProcess& process) {
    if (confirmation_) confirmation_->cancel();
    pendingQuit_ = process;
    const QString name = text(process.displayName());
    confirmation_ = new ConfirmationDialog(
        this, tr("Quit %1?").arg(name),
        tr("Ends %1 now — unsaved work is lost. To keep its state, use Pause instead.").arg(name), tr("Quit"),
        [this] {
            auto pending = std::exchange(pendingQuit_, std::nullopt);
            auto* services = KitEnvironment::servicesOf(this);
            // The very process the user saw; the service refuses it once the scan has lost it.
            if (!pending || !services || !services->processes) return;
            services->processes->quitProcess(pending->token(), pending->displayName());
        },
        [this] { pendingQuit_.reset(); });
}

QSize BatterySaverView::sizeHint() const {
    QSize natural = CardSurface::sizeHint();
    if (rowsView_) natural.rheight() += rowsView_->sizeHint().height() - scroll_->sizeHint().height();
    return {kWidth, std::min(kMaxHeight, natural.height())};
}

}  // namespace vantry
