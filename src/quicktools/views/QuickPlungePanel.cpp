#include "quicktools/views/QuickPlungePanel.h"
#include "ui/services/FollowService.h"
#include "ui/views/GraphicsEffects.h"

#include "clean/SmartPlungeLedger.h"
#include "clean/SmartPlungeSchedule.h"
#include "clean/services/CleanServicing.h"
#include "model/services/AppServices.h"
#include "quicktools/QuickPlungeFacts.h"
#include "ui/DesignTokens.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SegmentBar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

const SmartPlungeLedger& defaultLedger() {
    static const SmartPlungeLedger ledger;
    return ledger;
}

void addDivider(QVBoxLayout* column) {
    column->addSpacing(16);
    column->addWidget(new Hairline(tokens::hairline));
    column->addSpacing(16);
}

KitText* wrapped(const QString& text, const FontSpec& font, const Color& color) {
    auto* label = new KitText(text, font, color);
    label->setWraps(true);
    return label;
}

}  // namespace

QuickPlungePanel::QuickPlungePanel(std::function<void()> seeWhatItDid, QWidget* parent, std::function<Date()> now)
    : FollowsEnvironment(kCornerRadius, std::nullopt, parent),
      seeWhatItDid_(std::move(seeWhatItDid)),
      now_(std::move(now)) {
    if (!now_) now_ = [] { return std::chrono::system_clock::now(); };
    EnvironmentOverrides flat;
    flat.cardStyle = CardStyle::flat;
    KitEnvironment::setOverrides(this, flat);

    QVBoxLayout* column = contentLayout();
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    // How often it runs by itself.
    auto* rhythmRow = new QHBoxLayout;
    rhythmRow->addWidget(new KitText(tr("Runs by itself"), FontSpec{14, FontWeight::semibold}, tokens::inkLabel));
    rhythmRow->addStretch(1);
    rhythmRow->addSpacing(16);
    std::vector<SegmentBar<SmartPlungeSchedule>::Item> schedules;
    for (SmartPlungeSchedule schedule : allCases<SmartPlungeSchedule>()) {
        schedules.push_back({tr(title(schedule).c_str()), schedule});
    }
    auto* bar = new SegmentBar<SmartPlungeSchedule>(
        tr("Runs by itself"), std::move(schedules),
        Binding<SmartPlungeSchedule>{
            [this] { return service_ ? service_->plungeLedger().schedule : SmartPlungeSchedule::off; },
            [this](SmartPlungeSchedule schedule) {
                if (service_) service_->setPlungeSchedule(schedule);
            }});
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rhythm_ = bar;
    rhythmRow->addWidget(bar);
    column->addLayout(rhythmRow);
    column->addSpacing(12);
    explanation_ = wrapped({}, FontSpec{12}, tokens::inkMuted);
    column->addWidget(explanation_);

    addDivider(column);

    // What it may clear.
    auto* allowedRow = new QHBoxLayout;
    allowedRow->addWidget(new KitText(tr("What it's allowed to clear"), FontSpec{14, FontWeight::semibold},
                                      tokens::inkLabel),
                          0, Qt::AlignBottom);
    allowedRow->addStretch(1);
    allowedRow->addSpacing(16);
    total_ = new KitText({}, FontSpec{12, FontWeight::regular, FontDesign::monospaced}, tokens::inkBody);
    allowedRow->addWidget(total_, 0, Qt::AlignBottom);
    column->addLayout(allowedRow);
    column->addSpacing(12);
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(0);
    column->addLayout(rowsColumn_);
    column->addSpacing(12);
    column->addWidget(wrapped(tr("It never empties your Trash, and it never touches Mail or Messages. Those live too "
                                 "close to your own things, so they wait for you in Clean up where you can look first."),
                              FontSpec{12}, tokens::inkMuted));

    addDivider(column);

    // The last run's receipt.
    auto* receiptRow = new QHBoxLayout;
    receiptRow->setSpacing(16);
    auto* receiptTexts = new QVBoxLayout;
    receiptTexts->setSpacing(6);
    receipt_ = wrapped({}, FontSpec{14}, tokens::inkLabel);
    regrown_ = wrapped({}, FontSpec{12}, tokens::inkMuted);
    receiptTexts->addWidget(receipt_);
    receiptTexts->addWidget(regrown_);
    receiptRow->addLayout(receiptTexts, 1);
    link_ = new ChevronLink(tr("See what it did"), 13, FontWeight::semibold, [this] {
        if (seeWhatItDid_) seeWhatItDid_();
    });
    receiptRow->addWidget(link_, 0, Qt::AlignTop);
    column->addLayout(receiptRow);

    watchServices();
    refresh();
}

void QuickPlungePanel::watchServices() {
    const AppServices* services = KitEnvironment::of(this).services;
    CleanServicing* offered = services ? services->clean : nullptr;
    if (!followService(offered, this, service_, source_, [this](QObject* source) {
            connect(source, SIGNAL(plungeLedgerChanged()), this, SLOT(refresh()));
            connect(source, SIGNAL(snapshotChanged()), this, SLOT(refresh()));
        })) {
        return;
    }
    if (rhythm_) refresh();
}

void QuickPlungePanel::refresh() {
    const SmartPlungeLedger& ledger = service_ ? service_->plungeLedger() : defaultLedger();
    const auto sizes = QuickPlungeFacts::sizesByGroup(service_ ? service_->snapshot() : std::nullopt);
    const auto groups = QuickPlungeFacts::shownGroups(sizes);

    static_cast<SegmentBar<SmartPlungeSchedule>*>(rhythm_)->refresh();
    explanation_->setText(tr(QuickPlungeFacts::rhythmExplanation(ledger.schedule).c_str()));

    const auto total = QuickPlungeFacts::rightNowTotal(ledger, sizes);
    total_->setText(total ? tr("about %1 right now").arg(qs(*total)) : QString());
    total_->setVisible(total.has_value());

    bool sameGroups = rows_.size() == groups.size();
    for (std::size_t i = 0; sameGroups && i < groups.size(); ++i) sameGroups = rows_[i].first == groups[i];
    if (!sameGroups) rebuildRows(groups);
    for (auto& [group, row] : rows_) {
        const bool on = QuickPlungeFacts::allows(ledger, group);
        row.box->setState(on ? CheckState::on : CheckState::off);
        const SmartPlungeGroup target = group;
        row.box->setToggle([this, target, on] {
            if (service_) service_->setPlungeGroup(target, !on);
        });
        GraphicsEffects::owned<QGraphicsOpacityEffect>(row.row)->setOpacity(on ? 1.0 : 0.5);
        const auto found = sizes.find(group);
        const bool sized = found != sizes.end() && found->second > 0;
        row.size->setText(sized ? qs(QuickPlungeFacts::size(found->second)) : QString());
        row.size->setVisible(sized);
    }

    receipt_->setText(qs(QuickPlungeFacts::receiptLine(ledger, now_())));
    const auto regrown = QuickPlungeFacts::regrownLine(ledger);
    regrown_->setText(regrown ? qs(*regrown) : QString());
    regrown_->setVisible(regrown.has_value());
    link_->setVisible(ledger.lastRunAt.has_value());
}

void QuickPlungePanel::rebuildRows(const std::vector<SmartPlungeGroup>& groups) {
    // Removed later: a row's own checkbox may be what asked for this.
    for (auto& [group, row] : rows_) {
        rowsColumn_->removeWidget(row.row);
        row.row->hide();
        row.row->deleteLater();
    }
    rows_.clear();
    for (SmartPlungeGroup group : groups) {
        Row row;
        row.row = new QWidget;
        row.row->setFixedHeight(kRowHeight);
        GraphicsEffects::attach(row.row, new QGraphicsOpacityEffect(row.row));
        auto* line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(11);
        const QString title = tr(summary(group).c_str());
        row.box = new Checkbox(CheckState::on, {});
        row.box->setLabel(title);
        row.box->setColors(tokens::brand2, tokens::inkMuted);
        line->addWidget(row.box);
        line->addWidget(new KitText(title, FontSpec{14}, tokens::inkLabel), 1);
        row.size = new KitText({}, FontSpec{12, FontWeight::regular, FontDesign::monospaced}, tokens::inkBody);
        line->addWidget(row.size);
        rowsColumn_->addWidget(row.row);
        rows_.emplace_back(group, row);
    }
}

}  // namespace vantry
