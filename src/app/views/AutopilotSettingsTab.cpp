#include "app/views/AutopilotSettingsTab.h"
#include "ui/views/GraphicsEffects.h"

#include "app/services/VantryModel.h"
#include "app/SettingsLines.h"
#include "app/services/AutopilotState.h"
#include "app/views/LearnedPreferencesView.h"
#include "app/views/SettingsControls.h"
#include "app/views/ToggleSwitch.h"
#include "ui/ValueFormatting.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/Hairline.h"
#include "ui/views/InsetPanel.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SelectChip.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TextScaledBox.h"
#include "ui/views/ValueStepper.h"
#include "ui/views/WrappedText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr double kDisabledOpacity = 0.55;
constexpr double kPreviewOpacity = 0.7;


// A group whose content is a free column, inset 16 by 12.
SettingsGroup* freeGroup(QVBoxLayout*& column, int spacing) {
    auto* group = new SettingsGroup;
    auto* holder = new QWidget;
    column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(spacing);
    group->addRow(holder);
    return group;
}

// A separator inset 16 from both sides of its group.
QWidget* insetHairline() {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(16, 0, 16, 0);
    line->addWidget(new Hairline);
    return holder;
}

// The keep-free stepper while disk autopilot is only a preview.
class PreviewStepper final : public ValueStepper {
public:
    using ValueStepper::ValueStepper;
    QString accessibleValue() const override { return AutopilotSettingsTab::tr("Preview, disk autopilot not enabled yet"); }
};

// One sweep: a green dot, its label as recorded, and when and how much.
class SweepRow final : public QWidget, public AccessibleControl {
public:
    // `ended`: one line for each process the sweep ended, shown under it.
    SweepRow(const QString& label, const QString& line, QStringList ended)
        : label_(label), line_(line), ended_(std::move(ended)) {
        AccessibleControl::installFactory();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(3);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* dot = new Dot;
        hideFromAccessibility(dot);
        row->addWidget(dot);
        row->addWidget(new KitText(label, styleFont(TextStyle::body), tokens::inkLabel), 1);
        row->addSpacing(8);
        row->addWidget(new KitText(line, styleFont(TextStyle::callout).monospacedDigits(), tokens::inkMuted));
        column->addLayout(row);
        for (const QString& process : ended_) {
            auto* indented = new QHBoxLayout;
            indented->setContentsMargins(19, 0, 0, 0);
            indented->addWidget(new KitText(process, styleFont(TextStyle::footnote), tokens::inkMuted), 1);
            column->addLayout(indented);
        }
    }
    QString shown() const {
        QString text = label_ + QStringLiteral("  ") + line_;
        for (const QString& process : ended_) text += QStringLiteral("\n  ") + process;
        return text;
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override {
        QString text = label_ + QStringLiteral(", ") + line_;
        if (!ended_.isEmpty()) text += QStringLiteral(", ") + AutopilotSettingsTab::tr("ended %1").arg(ended_.join(QStringLiteral("; ")));
        return text;
    }

private:
    class Dot final : public QWidget {
    public:
        Dot() { setFixedSize(7, 7); }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(qcolor(tokens::greenAccent, KitEnvironment::of(this)));
            painter.drawEllipse(QRectF(rect()));
        }
    };

    QString label_;
    QString line_;
    QStringList ended_;
};

// The nightly chip, drawn at half opacity by its own paint: it sits in a
// group that dims through an effect when Autopilot is off, and an effect
// cannot go inside another.
class HalfFadedChip final : public SelectChip {
public:
    using SelectChip::SelectChip;

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override {
        painter.setOpacity(painter.opacity() * 0.5);
        SelectChip::paintLabel(painter, rect);
    }
};

}  // namespace

// MARK: - Nightly

NightlyChip::NightlyChip(QWidget* parent) : QWidget(parent) {
    AccessibleControl::installFactory();
    chip_ = new HalfFadedChip(tr("Nightly"), false, [] {}, this);
    chip_->setEnabled(false);
    soon_ = new MiniChip(tr("Soon"), std::nullopt, tokens::inkMuted, tokens::surfaceFill, this);
    setFocusPolicy(Qt::NoFocus);
}

QSize NightlyChip::sizeHint() const {
    const QSize chip = chip_->sizeHint();
    return {chip.width() + TextScaledBox::of(this, 4), chip.height() + TextScaledBox::of(this, 7)};
}

void NightlyChip::resizeEvent(QResizeEvent*) {
    // The chip sits at the bottom left; the tag is moved 4 right and 7 up from
    // its top right corner (more with larger text, so it keeps off the label).
    const QSize chip = chip_->sizeHint();
    chip_->setGeometry(0, height() - chip.height(), chip.width(), chip.height());
    const QSize soon = soon_->sizeHint();
    soon_->setGeometry(chip.width() + TextScaledBox::of(this, 4) - soon.width(),
                       height() - chip.height() - TextScaledBox::of(this, 7), soon.width(), soon.height());
    soon_->raise();
}

QAccessible::State NightlyChip::accessibleState(QAccessible::State state) const {
    state.disabled = true;
    return state;
}

// MARK: - The tab

AutopilotSettingsTab::AutopilotSettingsTab(VantryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    AutopilotState* state = &model.autopilot();
    VantryModel* owner = &model;

    // 1. Autopilot itself.
    autopilot_ = SettingsControls::settingsSwitch(
        tr("Autopilot"), [state] { return state->values().enabled; }, [owner] { owner->toggleAutopilot(); });
    auto* header = new SettingsGroup;
    header->addRow(new SettingsRow(tr("Autopilot"), tr("Vantry reaps verified-safe idle memory without asking."),
                                   autopilot_));
    column->addWidget(header);

    // 2. When it may reap.
    QVBoxLayout* scheduleColumn = nullptr;
    auto* schedule = freeGroup(scheduleColumn, 8);
    schedule_ = schedule;
    scheduleColumn->addWidget(new SectionLabel(tr("Reap idle memory when")));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    idle_ = new SelectChip(tr("When idle"), state->values().schedIdle, [owner] { owner->toggleIdleSchedule(); });
    tight_ = new SelectChip(tr("When tight"), state->values().schedTight, [owner] { owner->toggleTightSchedule(); });
    nightly_ = new NightlyChip;
    chips->addWidget(idle_);
    chips->addWidget(tight_);
    chips->addWidget(nightly_, 0, Qt::AlignBottom);
    chips->addStretch(1);
    scheduleColumn->addLayout(chips);
    column->addWidget(schedule_);

    // 3. The two memory options.
    pauseBuilds_ = SettingsControls::settingsSwitch(
        tr("Pause during builds"), [state] { return state->values().pauseDuringBuilds; },
        [owner] { owner->togglePauseBuilds(); });
    preClear_ = SettingsControls::settingsSwitch(
        tr("Pre-clear ahead of spikes"), [state] { return state->values().preClearEnabled; },
        [owner] { owner->togglePreClear(); });
    auto* memory = new SettingsGroup;
    memory->addRow(new SettingsRow(tr("Pause during builds"),
                                   tr("Hold off reaping while a build runs \u2014 Autopilot never touches your compile."),
                                   pauseBuilds_));
    memory->addRow(insetHairline());
    memory->addRow(new SettingsRow(tr("Pre-clear ahead of spikes"),
                                   tr("When a memory spike is predicted, reap idle leftovers early to soften it."),
                                   preClear_));
    memory_ = memory;
    column->addWidget(memory_);

    // 4. The disk autopilot preview: shown, never changed here.
    QVBoxLayout* diskColumn = nullptr;
    auto* disk = freeGroup(diskColumn, 8);
    disk_ = disk;
    auto* diskHeading = new QHBoxLayout;
    diskHeading->setSpacing(8);
    diskHeading->addWidget(new SectionLabel(tr("Always keep this much disk free")));
    auto* preview = new MiniChip(tr("Preview"), std::nullopt, tokens::inkMuted, tokens::surfaceFill);
    hideFromAccessibility(preview);
    diskHeading->addWidget(preview);
    diskHeading->addStretch(1);
    diskColumn->addLayout(diskHeading);
    stepper_ = new PreviewStepper(
        state->values().keepFreeGB, tr("GB"), tr("Disk autopilot not enabled yet"), [owner] { owner->lowerKeepFree(); },
        [owner] { owner->raiseKeepFree(); });
    stepper_->setEnabled(false);
    diskColumn->addWidget(stepper_);
    diskColumn->addWidget(wrappedText(
        tr("Preview \u2014 automatic disk freeing isn\u2019t enabled in this build. Disk reclaims are user-initiated; "
           "confirmed items are deleted or moved to the Trash, per your Cache Removal preference. Autopilot today "
           "reaps idle memory only."),
        styleFont(TextStyle::subheadline), tokens::inkMuted));
    GraphicsEffects::setOpacity(disk_, kPreviewOpacity);
    column->addWidget(disk_);

    // 5. What Autopilot never does.
    auto* safety = new InsetPanel(tokens::greenAccent.at(0.12), tokens::greenAccent.at(0.2));
    auto* safetyRow = new QHBoxLayout;
    safetyRow->setSpacing(12);
    safetyRow->addWidget(new SymbolGlyph("shield", pixelSize(TextStyle::headline), tokens::greenChipInk), 0, Qt::AlignTop);
    safetyRow->addWidget(wrappedText(tr("Only verified-safe idle memory orphans, and it pauses during builds. Never quits "
                                        "an app you\u2019re using or deletes your files without asking."),
                                     styleFont(TextStyle::callout), tokens::inkBody),
                         1);
    safety->contentLayout()->addLayout(safetyRow);
    column->addWidget(safety);

    // 6. What the user protected.
    auto* protectedGroup = new SettingsGroup;
    learned_ = new LearnedPreferencesView(model);
    protectedGroup->addRow(learned_);
    column->addWidget(protectedGroup);

    // 7. Today's sweeps.
    QVBoxLayout* sweepsColumn = nullptr;
    auto* sweepsGroup = freeGroup(sweepsColumn, 0);
    sweepsColumn->addWidget(new SectionLabel(tr("Today\u2019s memory sweeps")));
    sweepsColumn->addSpacing(8);
    auto* list = new QWidget;
    sweeps_ = new QVBoxLayout(list);
    sweeps_->setContentsMargins(0, 0, 0, 0);
    sweeps_->setSpacing(0);
    sweepsColumn->addWidget(list);
    column->addWidget(sweepsGroup);
    column->addStretch(1);

    connect(state, &AutopilotState::fieldChanged, this, &AutopilotSettingsTab::refresh);
    connect(state, &AutopilotState::sweepsChanged, this, &AutopilotSettingsTab::refreshSweeps);
    refresh();
    refreshSweeps();
}

double AutopilotSettingsTab::opacityOf(const QWidget* group) {
    return GraphicsEffects::opacity(group);
}

void AutopilotSettingsTab::refresh() {
    const AutopilotValues& values = model_.autopilot().values();
    autopilot_->refresh();
    pauseBuilds_->refresh();
    preClear_->refresh();
    idle_->setSelected(values.schedIdle);
    tight_->setSelected(values.schedTight);
    stepper_->setValue(values.keepFreeGB);
    for (QWidget* group : {schedule_, memory_}) {
        group->setEnabled(values.enabled);
        GraphicsEffects::setOpacity(group, values.enabled ? 1.0 : kDisabledOpacity);
    }
}

void AutopilotSettingsTab::refreshSweeps() {
    ChildSwap::clear(sweeps_);
    noSweeps_ = nullptr;
    const auto& sweeps = model_.autopilot().todaySweeps();
    if (sweeps.empty()) {
        sweeps_->addSpacing(4);
        noSweeps_ = new KitText(tr("No memory sweeps yet today."), styleFont(TextStyle::callout), tokens::inkMuted);
        sweeps_->addWidget(noSweeps_);
        sweeps_->addSpacing(4);
        return;
    }
    const std::string locale = currentLocale();
    for (const AutopilotSweep& sweep : sweeps) {
        sweeps_->addWidget(new Hairline);
        QStringList ended;
        for (const EndedProcess& process : sweep.ended) {
            ended << tr("Ended %1 · pid %2 · %3")
                         .arg(QString::fromStdString(process.name))
                         .arg(process.pid)
                         .arg(QString::fromStdString(formatSizeGB(process.memoryGB)));
        }
        sweeps_->addWidget(new SweepRow(QString::fromStdString(sweep.label),
                                        QString::fromStdString(SettingsLines::sweepLine(sweep.time, sweep.gb, locale)),
                                        std::move(ended)));
    }
}

QStringList AutopilotSettingsTab::sweepRows() const {
    QStringList rows;
    for (int index = 0; index < sweeps_->count(); ++index) {
        if (auto* row = dynamic_cast<SweepRow*>(sweeps_->itemAt(index)->widget())) rows << row->shown();
    }
    return rows;
}

}  // namespace vantry
