#include "app/views/KeepListSection.h"

#include "clean/services/CleanServicing.h"
#include "model/services/AppServices.h"
#include "app/SettingsLines.h"
#include "app/views/SettingsControls.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/services/FollowService.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/RowCollapse.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vantry {

KeepListRow::KeepListRow(const QString& path, std::function<void()> offerAgain, QWidget* parent) : QWidget(parent) {
    AccessibleControl::installFactory();
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* tile = new IconTile("hand.raised", tokens::inkBody, tokens::surfaceFill, 26);
    hideFromAccessibility(tile);
    line->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    shortName_ = new KitText(QString::fromStdString(SettingsLines::keepListShortName(path.toStdString())),
                             styleFont(TextStyle::body, FontWeight::medium), tokens::inkLabel);
    shortName_->setElideMode(Qt::ElideMiddle);
    fullPath_ = new KitText(path, FontSpec{11, FontWeight::regular, FontDesign::monospaced}, tokens::inkMuted);
    // The end of a path says what it is: cut at the head.
    fullPath_->setElideMode(Qt::ElideLeft);
    texts->addWidget(shortName_);
    texts->addWidget(fullPath_);
    line->addLayout(texts, 1);
    line->addSpacing(8);
    offerAgain_ = SettingsControls::settingsButton(tr("Offer Again"), std::move(offerAgain));
    offerAgain_->setToolTip(tr("Lets Vantry list this again the next time you look around."));
    line->addWidget(offerAgain_, 0, Qt::AlignVCenter);
}

QString KeepListRow::accessibleLabel() const { return tr("Never cleaned: %1").arg(shortName_->text()); }

KeepListSection::KeepListSection(QWidget* parent) : SettingsGroup(parent) {
    addRow(new SettingsRow(tr("Never clean these"),
                           tr("Things you told Vantry to stop offering. Nothing here is protected from anything else; "
                              "Vantry just doesn't bring them up."),
                           nullptr));
    entries_ = new QWidget;
    entriesLayout_ = new QVBoxLayout(entries_);
    entriesLayout_->setContentsMargins(0, 0, 0, 0);
    entriesLayout_->setSpacing(0);
    addRow(entries_);
    refresh();
}

QStringList KeepListSection::shownPaths() const {
    QStringList paths;
    for (int index = 0; index < entriesLayout_->count(); ++index) {
        if (auto* shown = qobject_cast<KeepListRow*>(entriesLayout_->itemAt(index)->widget())) {
            paths << shown->fullPath()->text();
        }
    }
    return paths;
}

KeepListRow* KeepListSection::row(const QString& path) const {
    auto found = rows_.find(path);
    return found == rows_.end() ? nullptr : found->second;
}

bool KeepListSection::event(QEvent* event) {
    if (KitEnvironment::changedFor(event) ||
        event->type() == QEvent::Show) {
        watchService();
    }
    return SettingsGroup::event(event);
}

void KeepListSection::watchService() {
    const AppServices* services = KitEnvironment::of(this).services;
    CleanServicing* offered = services ? services->clean : nullptr;
    if (!followService(offered, this, service_, source_, [this](QObject* source) {
            connect(source, SIGNAL(keepListChanged()), this, SLOT(refresh()));
        })) {
        return;
    }
    refresh();
}

void KeepListSection::refresh() {
    // A set keeps its strings in ascending byte order: upper case before lower.
    const std::vector<std::string> paths = service_ ? service_->keepList().sortedPaths() : std::vector<std::string>{};
    std::set<QString> staying;
    for (const std::string& path : paths) staying.insert(QString::fromStdString(path));
    // Rows taken off inside a transaction (an Offer Again) close over as the
    // list redraws; any other change redraws at once.
    const std::optional<AnimationSpec> animation = MotionTransaction::current();
    std::vector<std::pair<QString, std::vector<QWidget*>>> leaving;
    if (animation) {
        for (const auto& [path, shown] : rows_) {
            if (staying.contains(path)) continue;
            const int index = entriesLayout_->indexOf(shown);
            if (index < 1) continue;
            QWidget* rule = entriesLayout_->itemAt(index - 1)->widget();
            entriesLayout_->removeWidget(shown);
            entriesLayout_->removeWidget(rule);
            leaving.push_back({path, {rule, shown}});
        }
    }
    ChildSwap::clear(entriesLayout_);
    rows_.clear();
    empty_ = nullptr;
    for (const std::string& path : paths) {
        const QString text = QString::fromStdString(path);
        entriesLayout_->addWidget(new Hairline);
        CleanServicing* service = service_;
        auto* shown = new KeepListRow(text, [self = QPointer(this), service, path] {
            const bool still = !self || KitEnvironment::of(self).reduceMotion;
            MotionTransaction::Scope scope(still ? std::nullopt : std::optional(tokens::snapSpring));
            service->offerAgain(path);
        });
        rows_[text] = shown;
        entriesLayout_->addWidget(shown);
    }
    if (paths.empty()) {
        entriesLayout_->addWidget(new Hairline);
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(8);
        auto* hand = new SymbolGlyph("hand.raised", pixelSize(TextStyle::callout), tokens::inkMuted);
        row->addWidget(hand);
        empty_ = new KitText(tr("You haven't told Vantry to skip anything yet."), styleFont(TextStyle::callout),
                             tokens::inkMuted);
        row->addWidget(empty_, 1);
        entriesLayout_->addWidget(line);
    }
    // Each leaving row stands where it sorted, above the rows after it.
    int placed = 0;
    for (auto& [path, parts] : leaving) {
        const auto before =
            std::count_if(staying.begin(), staying.end(), [&](const QString& kept) { return kept < path; });
        RowCollapse::close(*entriesLayout_, static_cast<int>(2 * before) + placed++, std::move(parts), animation);
    }
}

}  // namespace vantry
