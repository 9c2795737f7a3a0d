#include "ai/views/FleetRows.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/ViewText.h"

#include "ai/views/AIPlate.h"
#include "ui/AnimationSpec.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/HogIcon.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {
namespace {

QHBoxLayout* rowLine(QWidget* owner, QMargins margins, int spacing = 8) {
    auto* line = new QHBoxLayout(owner);
    line->setContentsMargins(margins);
    line->setSpacing(spacing);
    return line;
}

QVBoxLayout* texts(QHBoxLayout* line, int spacing) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    line->addLayout(column, 1);
    return column;
}

// One line that gives up width first and is cut with an ellipsis.
KitText* oneLine(const QString& text, FontSpec font, const Color& color) {
    auto* label = new KitText(text, font, color);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

FontSpec monoCaption() { return {pixelSize(TextStyle::caption), FontWeight::regular, FontDesign::monospaced}; }

void paintTopDivider(QWidget* row) {
    QPainter painter(row);
    painter.fillRect(QRectF(0, 0, row->width(), 1), qcolor(tokens::hairline, KitEnvironment::of(row)));
}

}  // namespace

// MARK: - Badge and cells

const char* FleetStateBadge::symbol(FleetState state) {
    switch (state) {
        case FleetState::active: return "circle.fill";
        case FleetState::idle: return "moon.zzz.fill";
        case FleetState::hot: return "flame.fill";
        case FleetState::orphaned: return "circle.dashed";
    }
    return "circle.fill";
}

ColorToken FleetStateBadge::color(FleetState state) {
    switch (state) {
        case FleetState::active: return tokens::greenChipInk;
        case FleetState::idle: return tokens::inkMuted;
        case FleetState::hot: return tokens::redText;
        case FleetState::orphaned: return tokens::amberText2;
    }
    return tokens::inkMuted;
}

FleetStateBadge::FleetStateBadge(FleetState state, std::optional<QString> detail, QWidget* parent)
    : QWidget(parent), state_(state) {
    const ColorToken ink = color(state);
    auto* layout = rowLine(this, {});
    auto* plate = new AIPlate(Qt::Horizontal, Color(ink).opacity(0.14), 999, {8, 3, 8, 3}, 4);
    plate->contentLayout()->addWidget(new SymbolGlyph(symbol(state), pixelSize(TextStyle::caption), ink));
    const QString title = tr(std::string(fleetStateTitle(state)).c_str());
    text_ = new KitText(detail.value_or(title), styleFont(TextStyle::caption, FontWeight::semibold), ink);
    plate->contentLayout()->addWidget(text_);
    layout->addWidget(plate);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(detail ? title + QStringLiteral(", ") + *detail : title);
}

QString FleetStateBadge::shownText() const { return text_->text(); }

ColorToken fleetCPUColor(double cpuPct) {
    if (cpuPct >= 100) return tokens::redText;
    if (cpuPct >= 50) return tokens::amberText2;
    return tokens::inkBody;
}

void addFleetMetricCells(QBoxLayout* line, double cpuPct, double footprintGB) {
    const FontSpec font = FontSpec{pixelSize(TextStyle::subheadline), FontWeight::medium, FontDesign::monospaced};
    auto* cpu = new KitText(viewText(formatNumber(cpuPct, 0)) + QStringLiteral("%"), font, fleetCPUColor(cpuPct));
    cpu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cpu->setFixedWidth(46);
    line->addWidget(cpu);
    auto* memory = new KitText(viewText(formatSizeGB(footprintGB)), font, tokens::inkBody);
    memory->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memory->setFixedWidth(64);
    line->addWidget(memory);
}

// MARK: - Lead row

FleetLeadRow::FleetLeadRow(const FleetInstance& instance, std::optional<ProjectUsage> cost, const std::string& home,
                           QWidget* parent)
    : QWidget(parent) {
    const TrackedProcess& lead = instance.lead;
    auto* line = rowLine(this, {16, 12, 16, 12});
    line->addWidget(new HogIcon(lead.executablePath.empty() ? std::nullopt : std::optional(lead.executablePath)));
    auto* column = texts(line, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new KitText(viewText(lead.spawner.name), styleFont(TextStyle::headline), tokens::inkLabel));
    badge_ = new FleetStateBadge(instance.state());
    top->addWidget(badge_);
    top->addStretch(1);
    column->addLayout(top);
    project_ = oneLine(viewText(projectLabel(lead, home).value_or(lead.spawner.name)), monoCaption(), tokens::inkMuted);
    column->addWidget(project_);
    if (lead.agent.behavioral && !lead.agent.reasons.empty()) {
        detected_ = oneLine(tr("detected · %1").arg(viewText(lead.agent.reasons.front())),
                            styleFont(TextStyle::caption, FontWeight::medium), tokens::violetText);
        column->addWidget(detected_);
    }
    line->addSpacing(6);
    if (cost && cost->todayUSD >= 0.005) {
        const QString dollars = viewText(formatUSD(cost->todayUSD, currentLocale()));
        auto* pill = new AIPlate(Qt::Horizontal, Color(tokens::violet).opacity(0.12), 999, {8, 2, 8, 2}, 0);
        pill->contentLayout()->addWidget(new KitText(QStringLiteral("~") + dollars,
                                                     FontSpec{pixelSize(TextStyle::caption), FontWeight::semibold,
                                                              FontDesign::monospaced},
                                                     tokens::violetText));
        pill->setToolTip(tr("Estimated API-equivalent cost today for this project"));
        pill->setAccessibleName(tr("About %1 estimated today").arg(dollars));
        cost_ = pill;
        line->addWidget(pill);
    }
    if (!instance.children.empty()) {
        children_ = new KitText(tr("%1 children").arg(instance.children.size()), styleFont(TextStyle::caption), tokens::inkMuted);
        line->addWidget(children_);
    }
    addFleetMetricCells(line, instance.peakCPU(), instance.totalFootprintGB());
    if (!lead.agent.reasons.empty()) {
        QStringList reasons;
        for (const std::string& reason : lead.agent.reasons) reasons << viewText(reason);
        setToolTip(tr("Classified as an agent — %1").arg(reasons.join(QStringLiteral(" · "))));
    }
}

// MARK: - Child, flat, orphan and sidebar rows

QString FleetChildRow::roleLabel(const std::optional<AgentRole>& role) {
    if (!role) return tr("child");
    switch (*role) {
        case AgentRole::cli: return tr("child");
        case AgentRole::mcpServer: return tr("MCP server");
        case AgentRole::headlessBrowser: return tr("headless browser");
        case AgentRole::modelRuntime: return tr("model runtime");
        case AgentRole::editorHelper: return tr("editor agent");
    }
    return tr("child");
}

FleetChildRow::FleetChildRow(const TrackedProcess& process, QWidget* parent) : QWidget(parent) {
    auto* line = rowLine(this, {16, 8, 16, 8});
    auto* turn = new SymbolGlyph("arrow.turn.down.right", pixelSize(TextStyle::caption), tokens::inkMuted);
    turn->setBoxWidth(20);
    line->addWidget(turn);
    auto* column = texts(line, 1);
    column->addWidget(oneLine(viewText(process.spawner.name), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody));
    role_ = new KitText(roleLabel(process.agent.role), monoCaption(), tokens::inkMuted);
    column->addWidget(role_);
    line->addSpacing(6);
    badge_ = new FleetStateBadge(processFleetState(process));
    line->addWidget(badge_);
    addFleetMetricCells(line, process.cpuPct, process.footprintGB);
}

void FleetChildRow::paintEvent(QPaintEvent*) { paintTopDivider(this); }

FleetFlatProcessRow::FleetFlatProcessRow(const TrackedProcess& process, FleetState state, const std::string& home,
                                         QWidget* parent)
    : QWidget(parent) {
    auto* line = rowLine(this, {16, 8, 16, 8});
    line->addWidget(new HogIcon(process.executablePath.empty() ? std::nullopt : std::optional(process.executablePath)));
    line->addWidget(new FleetStateBadge(state));
    auto* column = texts(line, 1);
    column->addWidget(oneLine(viewText(process.spawner.name), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkLabel));
    if (const auto label = projectLabel(process, home)) {
        project_ = oneLine(viewText(*label), monoCaption(), tokens::inkMuted);
        column->addWidget(project_);
    }
    line->addSpacing(6);
    addFleetMetricCells(line, process.cpuPct, process.footprintGB);
}

void FleetFlatProcessRow::paintEvent(QPaintEvent*) { paintTopDivider(this); }

FleetOrphanRow::FleetOrphanRow(const AgentOrphan& orphan, std::function<void()> reap, QWidget* parent)
    : QWidget(parent), orphan_(orphan), reap_(std::move(reap)) {
    setAttribute(Qt::WA_Hover);
    auto* line = rowLine(this, {16, 8, 16, 8});
    auto* mark = new SymbolGlyph("circle.dashed", pixelSize(TextStyle::callout), tokens::amberText2);
    mark->setBoxWidth(20);
    line->addWidget(mark);
    auto* column = texts(line, 1);
    column->addWidget(oneLine(viewText(orphan.name), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkLabel));
    column->addWidget(oneLine(viewText(orphan.detail), monoCaption(), tokens::inkMuted));
    line->addSpacing(6);
    auto* memory = new KitText(viewText(formatSizeGB(orphan.footprintGB)),
                               FontSpec{pixelSize(TextStyle::callout), FontWeight::medium, FontDesign::monospaced},
                               tokens::inkBody);
    memory->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memory->setFixedWidth(64);
    line->addWidget(memory);
    VantryButtonStyle style;
    style.radius = 12;
    reapButton_ = new VantryButton(style);
    auto* label = new QWidget;
    auto* labelLine = rowLine(label, {8, 4, 8, 4}, 0);
    labelLine->addWidget(new KitText(tr("Reap"), styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::redText));
    reapButton_->setContent(label);
    reapButton_->setText(tr("Reap"));
    reapButton_->setAccessibleName(tr("Reap %1").arg(viewText(orphan.name)));
    reapButton_->setToolTip(tr("End this orphaned process and the tree it leads"));
    reapButton_->setCursor(Qt::PointingHandCursor);
    fade_ = new QGraphicsOpacityEffect(reapButton_);
    fade_->setOpacity(0.55);
    GraphicsEffects::attach(reapButton_, fade_);
    hover_ = new MotionScope(AnimationSpec::easeOut(0.12), 0.55, this);
    connect(hover_, &MotionScope::valueChanged, fade_, &QGraphicsOpacityEffect::setOpacity);
    connect(reapButton_, &QAbstractButton::clicked, this, &FleetOrphanRow::confirm);
    line->addWidget(reapButton_);
}

double FleetOrphanRow::reapOpacity() const { return hover_->target(); }

bool FleetOrphanRow::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        hover_->change(hovering_ ? 1.0 : 0.55, KitEnvironment::systemReduceMotion());
    }
    return QWidget::event(event);
}

void FleetOrphanRow::paintEvent(QPaintEvent*) { paintTopDivider(this); }

void FleetOrphanRow::confirm() {
    if (dialog_) return;
    dialog_ = new ConfirmationDialog(
        window(), tr("Reap %1?").arg(viewText(orphan_.name)),
        tr("Ends this orphaned process and the process tree it leads. Unsaved work in it is lost."), tr("Reap"),
        [self = QPointer(this), reap = reap_] {
            if (self) self->dialog_ = nullptr;
            if (reap) reap();
        },
        [self = QPointer(this)] {
            if (self) self->dialog_ = nullptr;
        });
}

const char* FleetInstalledRow::kindSymbol(InstalledAgent::Kind kind) {
    switch (kind) {
        case InstalledAgent::Kind::cli: return "terminal";
        case InstalledAgent::Kind::ide: return "curlybraces";
        case InstalledAgent::Kind::modelRuntime: return "cpu";
    }
    return "terminal";
}

FleetInstalledRow::FleetInstalledRow(const InstalledAgent& agent, QWidget* parent) : QWidget(parent) {
    auto* line = rowLine(this, {16, 8, 16, 8});
    auto* symbol = new SymbolGlyph(kindSymbol(agent.kind), pixelSize(TextStyle::callout), tokens::inkMuted);
    symbol->setBoxWidth(20);
    line->addWidget(symbol);
    line->addWidget(new KitText(viewText(agent.name), styleFont(TextStyle::callout, FontWeight::medium), tokens::inkBody));
    auto* detail = oneLine(viewText(agent.detail), monoCaption(), tokens::inkMuted);
    line->addWidget(detail, 1);
    line->addSpacing(6);
    line->addWidget(new KitText(tr("idle"), styleFont(TextStyle::caption, FontWeight::semibold), tokens::inkMuted));
}

void FleetInstalledRow::paintEvent(QPaintEvent*) { paintTopDivider(this); }

const char* FleetSidebarRow::symbolFor(FleetState state) {
    return state == FleetState::hot ? "flame.fill" : state == FleetState::idle ? "moon.zzz.fill" : "circle.fill";
}

FleetSidebarRow::FleetSidebarRow(const FleetInstance& instance, bool selected, const std::string& home, QWidget* parent)
    : QWidget(parent), selected_(selected) {
    const FleetState state = instance.state();
    symbol_ = symbolFor(state);
    auto* line = rowLine(this, {12, 8, 12, 8});
    line->addWidget(new SymbolGlyph(symbol_, pixelSize(TextStyle::caption), FleetStateBadge::color(state)));
    auto* column = texts(line, 0);
    const Color first = selected ? Color(Rgba{1, 1, 1, 1}) : Color(tokens::inkLabel);
    const Color second = selected ? Color(Rgba{1, 1, 1, 0.75}) : Color(tokens::inkMuted);
    const QString name = viewText(instance.lead.spawner.name);
    column->addWidget(oneLine(name, styleFont(TextStyle::callout, FontWeight::medium), first));
    const auto label = projectLabel(instance.lead, home);
    column->addWidget(oneLine(label ? viewText(*label) : name, monoCaption(), second));
    line->addSpacing(4);
}

void FleetSidebarRow::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 12), qcolor(tokens::brand2, KitEnvironment::of(this)));
}

}  // namespace vantry
