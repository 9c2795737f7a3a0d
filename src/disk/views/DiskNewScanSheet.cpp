#include "disk/views/DiskNewScanSheet.h"

#include "base/CountWording.h"
#include "disk/views/CaughtToggle.h"
#include "disk/views/DiskBytesText.h"
#include "disk/views/ScanRuleRow.h"
#include "base/services/BackgroundLane.h"
#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "disk/ScanValue.h"
#include "disk/services/DiskServicing.h"
#include "files/DiskFormat.h"
#include "ui/AnimationSpec.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/RowActionButton.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>
#include <numbers>
#include <set>

namespace vantry {

namespace {

constexpr int kListHeight = 180;

// The found files, largest first: a name (middle elided) and its size.
class CaughtModel : public QAbstractListModel {
public:
    void reset(std::shared_ptr<const ScanPoolIndex> index, std::vector<std::uint32_t> rows) {
        beginResetModel();
        index_ = std::move(index);
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index_ || index.row() < 0 || index.row() >= int(rows_.size())) return {};
        const FileCandidate& file = index_->pool()[rows_[std::size_t(index.row())]].candidate;
        if (role == Qt::DisplayRole) return QString::fromStdString(file.name);
        if (role == Qt::UserRole) return bytesText(file.bytes);
        if (role == Qt::AccessibleTextRole) return QString::fromStdString(file.name) + ", " + bytesText(file.bytes);
        return {};
    }

private:
    std::shared_ptr<const ScanPoolIndex> index_;
    std::vector<std::uint32_t> rows_;
};

class CaughtDelegate : public QStyledItemDelegate {
public:
    explicit CaughtDelegate(QWidget* owner) : QStyledItemDelegate(owner), owner_(owner) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ViewEnvironment environment = KitEnvironment::of(owner_);
        const QRect box = option.rect.adjusted(8, 0, -8, 0);
        const QFont sizeFont = KitText::fontFor(FontSpec{11, FontWeight::regular, FontDesign::monospaced, true}, environment);
        const QString size = index.data(Qt::UserRole).toString();
        const int sizeWidth = QFontMetrics(sizeFont).horizontalAdvance(size);
        painter->save();
        painter->setFont(sizeFont);
        painter->setPen(qcolor(tokens::inkBody, environment));
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, size);
        const QFont nameFont = KitText::fontFor(FontSpec{12}, environment);
        painter->setFont(nameFont);
        painter->setPen(qcolor(tokens::inkLabel, environment));
        const QRect nameBox = box.adjusted(0, 0, -(sizeWidth + 8), 0);
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                          TextFit::line(index.data().toString(), nameFont, nameBox.width(), TextCut::middle, option.widget));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, 24}; }

private:
    QWidget* owner_;
};

// The rounded box the rule rows sit on: the label ink at 4 %.
class RuleBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 30),
                         qcolor(tokens::inkLabel.at(0.04), KitEnvironment::of(this)));
    }
};

KitText* heading(const QString& text) { return new KitText(text, FontSpec{11, FontWeight::semibold}, tokens::inkBody); }

QVBoxLayout* column(int spacing) {
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

}  // namespace

QString DiskNewScanSheet::countText(std::int64_t count) {
    return QString::fromStdString(
        formatCountMessage(tr("{count, plural, one {in # file} other {in # files}}").toStdString(), count));
}

QString DiskNewScanSheet::biggestText(const CategoryFile& file) {
    return tr("The biggest is %1, %2.")
        .arg(QString::fromStdString(file.candidate.name), bytesText(file.candidate.bytes));
}

DiskNewScanSheet::DiskNewScanSheet(Inputs inputs, QWidget* parent)
    : FloatingPanelSurface(kCornerRadius, parent),
      service_(std::move(inputs.service)),
      onAdd_(std::move(inputs.onAdd)),
      dismiss_(std::move(inputs.dismiss)),
      frameBudget_(inputs.frameBudget),
      now_(inputs.now.value_or(std::chrono::system_clock::now())),
      criteria_{Criterion{UUID::random(), ScanAttribute::size, ScanComparator::over, ScanValue::bytes(500'000'000)}},
      id_(UUID::random()) {
    useMeasured_ = std::ranges::any_of(inputs.pool, [](const CategoryFile& file) {
        return file.candidate.lastOpened.kind() != LastOpened::Kind::unmeasured;
    });
    kindsKnown_ = !inputs.kinds.empty();
    kindTitles_ = ScanNaming::kindTitles(inputs.kinds);
    {
        std::set<std::pair<std::string, std::string>> seen;
        for (const auto& [path, kind] : inputs.kinds)
            if (seen.emplace(kind.title, kind.id).second) kindChoices_.push_back(kind);
        // Plain ascending titles, not the locale's collation.
        std::ranges::sort(kindChoices_, [](const FileKind& a, const FileKind& b) {
            return a.title != b.title ? a.title < b.title : a.id < b.id;
        });
    }
    if (inputs.pool.size() <= inputs.inlinePoolLimit) {
        index_ = std::make_shared<const ScanPoolIndex>(std::move(inputs.pool), std::move(inputs.kinds));
    } else {
        unindexedPool_ = std::move(inputs.pool);
        unindexedKinds_ = std::move(inputs.kinds);
        inlineMeasuring_ = false;
    }

    auto* panel = contentLayout();
    panel->setContentsMargins(24, 24, 24, 24);
    panel->setSpacing(16);

    title_ = new KitText(inputs.prefill ? tr("Save this search") : tr("New scan"), FontSpec{17, FontWeight::semibold},
                         tokens::inkLabel);
    panel->addWidget(title_);

    // Criteria: the heading, the rule box, the match row.
    auto* criteria = column(8);
    criteria->addWidget(heading(tr("Find files that\u2026")));
    auto* box = new RuleBox;
    rules_ = new QVBoxLayout(box);
    rules_->setContentsMargins(12, 12, 12, 12);
    rules_->setSpacing(8);
    criteria->addWidget(box);
    auto* matchRow = new QHBoxLayout;
    matchRow->setSpacing(8);
    matchRow->addWidget(new KitText(tr("Match"), FontSpec{13}, tokens::inkLabel));
    matchMenu_ = ScanRuleRow::popUp(tr("Match"));
    matchMenu_->addItem(tr("all"), static_cast<int>(ScanMatch::all));
    matchMenu_->addItem(tr("any"), static_cast<int>(ScanMatch::any));
    connect(matchMenu_, &KitChoiceButton::activated, this,
            [this](int index) { setMatch(static_cast<ScanMatch>(matchMenu_->itemData(index).toInt())); });
    matchRow->addWidget(matchMenu_);
    matchRow->addWidget(new KitText(tr("of these"), FontSpec{13}, tokens::inkLabel));
    matchRow->addStretch(1);
    criteria->addLayout(matchRow);
    panel->addLayout(criteria);
    panel->addWidget(new Hairline);

    // Preview: the total and count, the toggle, the biggest file, the list.
    auto* preview = column(4);
    preview->addWidget(heading(tr("On this computer right now")));
    figures_ = new QWidget;
    auto* figures = new QHBoxLayout(figures_);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(8);
    total_ = new KitText(QString(), FontSpec{24, FontWeight::bold, FontDesign::standard, true}, tokens::inkLabel);
    count_ = new KitText(QString(), FontSpec{11, FontWeight::regular, FontDesign::monospaced, true}, tokens::inkBody);
    figures->addWidget(total_, 0, Qt::AlignBaseline);
    figures->addWidget(count_, 0, Qt::AlignBaseline);
    figures->addStretch(1);
    figures->addSpacing(4);
    toggle_ = new CaughtToggle;
    connect(toggle_, &QAbstractButton::clicked, this, &DiskNewScanSheet::toggleCaught);
    figures->addWidget(toggle_, 0, Qt::AlignVCenter);
    preview->addWidget(figures_);
    biggest_ = new KitText(QString(), FontSpec{13}, tokens::inkBody);
    preview->addWidget(biggest_);
    list_ = new QListView;
    list_->setModel(new CaughtModel);
    list_->model()->setParent(list_);
    list_->setItemDelegate(new CaughtDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setUniformItemSizes(true);
    list_->setFixedHeight(kListHeight);
    list_->setAccessibleName(tr("What this scan finds right now"));
    preview->addWidget(list_);
    list_->hide();
    panel->addLayout(preview);
    panel->addWidget(new Hairline);

    // Naming.
    auto* naming = column(4);
    naming->addWidget(heading(tr("Save as")));
    nameField_ = new QLineEdit;
    nameField_->setPlaceholderText(tr("Name"));
    nameField_->setAccessibleName(tr("Name"));
    // Only the user's edits make the name theirs; the sheet's own go through setText.
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        name_ = text.toStdString();
        named_ = true;
        refreshSave();
    });
    naming->addWidget(nameField_);
    auto* namingNote =
        new KitText(tr("Vantry named it from what you picked. Change it to anything."), FontSpec{11}, tokens::inkBody);
    namingNote->setWraps(true);
    naming->addWidget(namingNote);
    panel->addLayout(naming);

    auto* note = new KitText(tr("A scan only looks. Vantry will find these every time you open Disk, and will never "
                                "move or delete anything on its own."),
                             FontSpec{11}, tokens::inkBody);
    note->setWraps(true);
    panel->addWidget(note);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch(1);
    footer->addSpacing(4);
    cancel_ = new OutlineButton(tr("Cancel"), tokens::inkLabel, [this] { cancel(); });
    footer->addWidget(cancel_);
    save_ = new PrimaryPillButton(tr("Save scan"), PrimaryPillStyle::Size::bar, tokens::brand2, tokens::white,
                                  std::nullopt, false, [this] { save(); });
    new DefaultActionShortcut(save_, true);
    footer->addWidget(save_);
    panel->addLayout(footer);
    connect(EscapeShortcut::make(this, Qt::WindowShortcut), &QShortcut::activated, this, [this] { cancel(); });

    seedFromPrefill(inputs.prefill);
    rebuildRows();
    nameField_->setText(QString::fromStdString(name_));
    measure();
    refreshSave();
    fitHeight();
}

DiskNewScanSheet::~DiskNewScanSheet() = default;

QSize DiskNewScanSheet::panelSize() const {
    QLayout* panel = contentLayout();
    panel->activate();
    const int height = panel->hasHeightForWidth() ? panel->heightForWidth(kWidth) : panel->sizeHint().height();
    return {kWidth, height};
}

QSize DiskNewScanSheet::sizeHint() const { return panelSize().grownBy(outset()); }

void DiskNewScanSheet::fitHeight() {
    updateGeometry();
    const QSize wanted = sizeHint();
    if (size() != wanted) resize(wanted);
}

Scan DiskNewScanSheet::currentScan() const {
    return Scan{id_, name_, places_, criteria_, match_, ScanOrigin::user};
}

std::vector<ScanAttribute> DiskNewScanSheet::offeredAttributes() const {
    return availableAttributes(useMeasured_, kindsKnown_);
}

std::vector<std::string> DiskNewScanSheet::caughtPaths() const {
    std::vector<std::string> paths;
    if (!measured_ || !index_) return paths;
    for (auto at : measured_->largestFirst) paths.push_back(index_->pool()[at].candidate.path);
    return paths;
}

std::vector<ScanRuleRow*> DiskNewScanSheet::ruleRows() const {
    std::vector<ScanRuleRow*> rows;
    for (int at = 0; at < rules_->count(); ++at)
        if (auto* row = qobject_cast<ScanRuleRow*>(rules_->itemAt(at)->widget())) rows.push_back(row);
    return rows;
}

Criterion* DiskNewScanSheet::ruleWithID(const UUID& id) {
    auto found = std::ranges::find_if(criteria_, [&](const Criterion& rule) { return rule.id == id; });
    return found == criteria_.end() ? nullptr : &*found;
}

void DiskNewScanSheet::seedFromPrefill(const std::optional<Scan>& prefill) {
    if (prefill) {
        if (!prefill->criteria.empty()) criteria_ = prefill->criteria;
        places_ = prefill->places;
        match_ = prefill->match;
        name_ = prefill->name;
        named_ = !name_.empty();
    }
    matchMenu_->setCurrentIndex(matchMenu_->findData(static_cast<int>(match_)));
    if (!named_) name_ = ScanNaming::suggestedName(criteria_, places_, kindTitles_);
}

void DiskNewScanSheet::addRule() {
    criteria_.push_back(Criterion{UUID::random(), ScanAttribute::size, ScanComparator::over, ScanValue::bytes(500'000'000)});
    criteriaChanged(true);
}

void DiskNewScanSheet::removeRule(const UUID& rule) {
    const auto removed = std::erase_if(criteria_, [&](const Criterion& each) { return each.id == rule; });
    if (removed > 0) criteriaChanged(true);
}

void DiskNewScanSheet::setAttribute(const UUID& id, ScanAttribute attribute) {
    Criterion* rule = ruleWithID(id);
    if (!rule) return;
    const auto offered = comparators(attribute);
    rule->attribute = attribute;
    rule->comparator = offered.empty() ? ScanComparator::matches : offered.front();
    rule->value = defaultValue(attribute).fitted(attribute, rule->comparator);
    criteriaChanged(true);
}

void DiskNewScanSheet::setComparator(const UUID& id, ScanComparator comparator) {
    Criterion* rule = ruleWithID(id);
    if (!rule) return;
    const auto offered = comparators(rule->attribute);
    if (std::ranges::find(offered, comparator) != offered.end()) rule->comparator = comparator;
    else rule->comparator = offered.empty() ? ScanComparator::matches : offered.front();
    rule->value = rule->value.fitted(rule->attribute, rule->comparator);
    criteriaChanged(true);
}

void DiskNewScanSheet::setValue(const UUID& id, const ScanValue& value) {
    Criterion* rule = ruleWithID(id);
    if (!rule) return;
    rule->value = value;
    // A keystroke keeps its field: only menus rebuild the row.
    criteriaChanged(value.valueCase() != ScanValue::Case::text);
}

void DiskNewScanSheet::setMatch(ScanMatch match) {
    if (match == match_) return;
    match_ = match;
    matchMenu_->setCurrentIndex(matchMenu_->findData(static_cast<int>(match_)));
    measure();
}

void DiskNewScanSheet::criteriaChanged(bool rebuild) {
    if (rebuild) rebuildRows();
    renameIfUnnamed();
    measure();
    refreshSave();
}

void DiskNewScanSheet::renameIfUnnamed() {
    if (named_) return;
    name_ = ScanNaming::suggestedName(criteria_, places_, kindTitles_);
    nameField_->setText(QString::fromStdString(name_));
}

void DiskNewScanSheet::measure() {
    if (!inlineMeasuring_ || running_ || !index_) {
        measureOffMain();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    measured_ = index_->measure(currentScan(), now_);
    // A measurement that overran its frame sends the next ones off the main thread.
    inlineMeasuring_ = std::chrono::nanoseconds(timer.nsecsElapsed()) <= frameBudget_;
    refreshPreview();
    emit measuredChanged();
}

void DiskNewScanSheet::measureOffMain() {
    // One task at a time; its finish starts the next when the key moved on.
    if (running_) return;
    running_ = true;
    struct Answer {
        std::shared_ptr<const ScanPoolIndex> index;
        PoolMeasure measure;
        std::chrono::nanoseconds took{};
    };
    const MeasureKey key = currentKey();
    auto* watcher = new QFutureWatcher<Answer>(this);
    connect(watcher, &QFutureWatcher<Answer>::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        Answer answer = watcher->result();
        running_ = false;
        if (!index_) index_ = std::move(answer.index);
        inlineMeasuring_ = answer.took <= frameBudget_;
        if (key == currentKey()) {
            measured_ = std::move(answer.measure);
            refreshPreview();
            emit measuredChanged();
        } else {
            measure();
        }
    });
    // The pool moves to the first task, which indexes it; only one task runs at a time.
    auto work = [index = index_, pool = index_ ? std::vector<CategoryFile>{} : std::move(unindexedPool_),
                 kinds = index_ ? FileKinds{} : std::move(unindexedKinds_), scan = currentScan(),
                 now = now_]() mutable {
        if (!index) index = std::make_shared<const ScanPoolIndex>(std::move(pool), std::move(kinds));
        QElapsedTimer timer;
        timer.start();
        PoolMeasure measure = index->measure(scan, now);
        return Answer{std::move(index), std::move(measure), std::chrono::nanoseconds(timer.nsecsElapsed())};
    };
    watcher->setFuture(QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(), std::move(work)));
}

void DiskNewScanSheet::rebuildRows() {
    for (ScanRuleRow* row : ruleRows()) {
        rules_->removeWidget(row);
        row->hide();
        // A menu may be in the middle of its own signal.
        row->deleteLater();
    }
    ScanRuleRow::Choices choices{offeredAttributes(), kindChoices_, criteria_.size() != 1};
    for (const Criterion& rule : criteria_) {
        const UUID id = rule.id;
        ScanRuleRow::Actions actions{
            [this, id](ScanAttribute attribute) { setAttribute(id, attribute); },
            [this, id](ScanComparator comparator) { setComparator(id, comparator); },
            [this, id](const ScanValue& value) { setValue(id, value); },
            [this, id](const std::string& text) { setValue(id, ScanValue::text(text)); },
            [this, id] { removeRule(id); },
            [this] { addRule(); },
        };
        rules_->addWidget(new ScanRuleRow(rule, choices, std::move(actions)));
    }
    fitHeight();
}

void DiskNewScanSheet::refreshPreview() {
    figures_->setVisible(measured_.has_value());
    const bool found = measured_ && !measured_->found.empty();
    if (measured_) {
        total_->setText(bytesText(measured_->bytes));
        count_->setText(countText(static_cast<std::int64_t>(measured_->found.size())));
        figures_->setAccessibleName(total_->text() + QStringLiteral(" ") + count_->text());
    }
    const bool hasBiggest = measured_ && measured_->biggest && index_;
    biggest_->setVisible(hasBiggest);
    if (hasBiggest) biggest_->setText(biggestText(index_->pool()[*measured_->biggest]));
    toggle_->setVisible(found);
    toggle_->setOpen(showsCaught_);
    static_cast<CaughtModel*>(list_->model())->reset(index_, found ? measured_->largestFirst : std::vector<std::uint32_t>{});
    // The list fades with the change's transaction; the sheet shrinks once it is gone.
    const bool listShown = found && showsCaught_;
    if (listShown != listShown_) {
        listShown_ = listShown;
        if (listShown) {
            MotionTransition::insert(list_, Transition::fade());
        } else {
            QPointer<DiskNewScanSheet> self(this);
            MotionTransition::remove(list_, Transition::fade(), MotionTransaction::current(), [self] {
                if (self) self->fitHeight();
            });
        }
    }
    fitHeight();
}

void DiskNewScanSheet::toggleCaught() {
    const auto spring = KitEnvironment::of(this).reduceMotion ? std::nullopt : std::optional(CaughtToggle::kSpring);
    const MotionTransaction::Scope motion(spring);
    showsCaught_ = !showsCaught_;
    refreshPreview();
}

void DiskNewScanSheet::refreshSave() { save_->setEnabled(canSave()); }

void DiskNewScanSheet::save() {
    const Scan scan = currentScan();
    if (!scan.isSavable()) return;
    if (DiskServicing* disk = service_ ? service_() : nullptr) disk->saveScan(scan);
    if (onAdd_) onAdd_(scan);
    if (dismiss_) dismiss_();
}

void DiskNewScanSheet::cancel() {
    if (dismiss_) dismiss_();
}

void DiskNewScanSheet::showEvent(QShowEvent* event) {
    FloatingPanelSurface::showEvent(event);
    if (focusedOnce_) return;
    focusedOnce_ = true;
    nameField_->setFocus(Qt::OtherFocusReason);
}

}  // namespace vantry
