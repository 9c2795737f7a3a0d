#include "app/views/BuildAwarePanel.h"

#include "app/services/VantryModel.h"
#include "model/SettingsPersistence.h"
#include "model/services/AppServices.h"
#include "monitoring/services/DiagnoseService.h"
#include "app/services/AutopilotState.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/InsetPanel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vantry {

BuildPhaseStyle BuildPhaseStyle::of(BuildPhase phase) {
    switch (phase) {
        case BuildPhase::watching:
            return {"surface-panel", "hairline", "eye", "ink-body", "ink-body", QObject::tr("Watching"),
                    QObject::tr("Nothing heavy running — cleaning is allowed.")};
        case BuildPhase::warming:
            return {"wash-build-teal", tokens::teal.at(0.32), "arrow.up", "teal", "teal-2", QObject::tr("Build warming up"),
                    QObject::tr("A build is starting — Vantry is about to pause cleaning.")};
        case BuildPhase::running:
            return {"amber-panel", tokens::amber.at(0.4), "pause.fill", "amber-text-2", "amber-text-2",
                    QObject::tr("Build running"),
                    QObject::tr("Cleaning paused automatically while the build runs — Vantry stays out of the way.")};
        case BuildPhase::doneIdle:
            return {"green-chip-fill", tokens::greenAccent.at(0.3), "checkmark", "green-chip-ink", "green-chip-ink",
                    QObject::tr("Build done · you're idle"), QObject::tr("Build finished — cleaning has resumed.")};
    }
    return of(BuildPhase::watching);
}

// The phase card: its fill and outline by phase, read as one element.
class BuildAwarePanel::PhaseCard : public QWidget, public AccessibleControl {
public:
    BuildPhase phase = BuildPhase::watching;
    QString label;

    PhaseCard() { AccessibleControl::installFactory(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label; }

protected:
    void paintEvent(QPaintEvent*) override {
        const BuildPhaseStyle style = BuildPhaseStyle::of(phase);
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(card, toQColor(environment.color(style.bg)));
        painter.setPen(QPen(toQColor(environment.color(style.border)), 1));
        painter.drawPath(card);
        // The badge plate.
        QPainterPath badge;
        badge.addRoundedRect(QRectF(16, 16, 38, 38), 12, 12);
        painter.fillPath(badge, toQColor(environment.color(tokens::surfaceCard)));
    }
};

namespace {

// The example button: the app's button style over a rounded outline.
class OutlinedButton : public VantryButton {
public:
    OutlinedButton() : VantryButton(VantryButtonStyle{14, true, true, 0}) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        VantryButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(toQColor(KitEnvironment::of(this).color(tokens::hairline)), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

}  // namespace

BuildAwarePanel::BuildAwarePanel(VantryModel& model, QWidget* parent)
    : QWidget(parent), model_(model), autopilot_(model.autopilot()) {
    setMinimumWidth(460);
    setMaximumWidth(640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 16, 22, 16);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(new KitText(tr("Build-aware cleaning"), styleFont(TextStyle::title2, FontWeight::bold),
                                  tokens::inkLabel));
    auto* lead = new KitText(tr("Vantry pauses cleaning automatically the moment a build, compile, or container run "
                                "is detected — so it stays out of the way while your machine is busy."),
                             styleFont(TextStyle::body), tokens::inkMuted);
    lead->setWraps(true);
    header->addWidget(lead);
    column->addLayout(header);

    card_ = new PhaseCard;
    auto* cardRow = new QHBoxLayout(card_);
    cardRow->setContentsMargins(16, 16, 16, 16);
    cardRow->setSpacing(12);
    badge_ = new SymbolGlyph("eye", pixelSize(TextStyle::title2), tokens::inkBody);
    badge_->setFixedSize(38, 38);
    badge_->setBoxWidth(38);
    hideFromAccessibility(badge_);
    cardRow->addWidget(badge_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new KitText(QString(), styleFont(TextStyle::body, FontWeight::bold), tokens::inkBody);
    text_ = new KitText(QString(), styleFont(TextStyle::callout), tokens::inkBody);
    text_->setWraps(true);
    texts->addWidget(title_);
    texts->addWidget(text_);
    cardRow->addLayout(texts, 1);
    column->addWidget(card_);

    example_ = new OutlinedButton;
    auto* exampleContent = new QWidget;
    auto* exampleRow = new QHBoxLayout(exampleContent);
    exampleRow->setContentsMargins(0, 8, 0, 8);
    exampleLabel_ = new KitText(QString(), styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkLabel);
    exampleRow->addWidget(exampleLabel_, 0, Qt::AlignCenter);
    example_->setContent(exampleContent);
    example_->setCursor(Qt::PointingHandCursor);
    connect(example_, &QAbstractButton::clicked, this, &BuildAwarePanel::pressExample);
    column->addWidget(example_);

    auto* panel = new InsetPanel(tokens::surfacePanel, tokens::surfaceFill);
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(12);
    auto* switchTexts = new QVBoxLayout;
    switchTexts->setSpacing(2);
    switchTexts->addWidget(
        new KitText(tr("Pause cleaning during builds & compiles"), styleFont(TextStyle::headline), tokens::inkLabel));
    auto* watches = new KitText(tr("Watches compilers, bundlers, Docker, test runners"),
                                styleFont(TextStyle::subheadline), tokens::inkMuted);
    watches->setWraps(true);
    switchTexts->addWidget(watches);
    switchRow->addLayout(switchTexts, 1);
    AutopilotState* autopilot = &autopilot_;
    switch_ = new ToggleSwitch(Binding<bool>{[autopilot] { return autopilot->values().pauseDuringBuilds; },
                                             [autopilot](bool) {
                                                 AutopilotValues values = autopilot->values();
                                                 SettingsPersistence::togglePauseDuringBuilds(values);
                                                 autopilot->setValues(values);
                                             }});
    switch_->setTint(Color(tokens::greenAccent));
    switch_->setAccessibleName(tr("Pause cleaning during builds and compiles"));
    switchRow->addWidget(switch_, 0, Qt::AlignVCenter);
    panel->contentLayout()->addLayout(switchRow);
    column->addWidget(panel);
    column->addStretch(1);

    connect(&autopilot_, &AutopilotState::buildPhaseChanged, this, &BuildAwarePanel::refresh);
    connect(&autopilot_, &AutopilotState::changed, this, &BuildAwarePanel::refresh);
    refresh();
}

void BuildAwarePanel::refresh() {
    const BuildPhase phase = autopilot_.buildPhase();
    const BuildPhaseStyle style = BuildPhaseStyle::of(phase);
    card_->phase = phase;
    card_->label = style.title + QStringLiteral(", ") + style.text;
    badge_->setSymbol(style.symbol);
    badge_->setColor(style.tint);
    title_->setText(style.title);
    title_->setColor(style.titleInk);
    text_->setText(style.text);
    const QString label =
        phase == BuildPhase::watching ? QStringLiteral("▶  ") + tr("See an example build") : QStringLiteral("↺  ") + tr("Reset");
    exampleLabel_->setText(label);
    example_->setText(label);
    switch_->refresh();
    card_->update();
}

void BuildAwarePanel::pressExample() {
    const AppServices* services = KitEnvironment::of(this).services;
    DiagnoseServicing* diagnose = services ? services->diagnose : nullptr;
    if (!diagnose) return;
    if (autopilot_.buildPhase() == BuildPhase::watching) {
        diagnose->startBuildDemo();
    } else {
        diagnose->stopBuildDemo();
    }
}

void BuildAwarePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // An example never outlives the window.
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->diagnose) services->diagnose->stopBuildDemo();
}

void BuildAwarePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(KitEnvironment::of(this).color(tokens::surfaceCard)));
}

}  // namespace vantry
