#include "disk/views/DiskScanRail.h"

#include "base/CountWording.h"
#include "disk/ScanNaming.h"
#include "disk/views/DiskCategoryIcon.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/SelectionInk.h"
#include "ui/ValueFormatting.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/KitText.h"
#include "ui/views/SelectionRowBackground.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kIcon = 16;

// The folder symbol in the row's ink, for places with no category and for saved searches.
QLabel* folderIcon(QWidget* row) {
    auto* label = new QLabel;
    label->setPixmap(SymbolImage::pixmap("folder", kIcon, qcolor(tokens::inkMuted, KitEnvironment::of(row)),
                                         row->devicePixelRatioF()));
    label->setFixedSize(kIcon, kIcon);
    hideFromAccessibility(label);
    return label;
}

QWidget* placeIcon(const Scan& scan, QWidget* row) {
    if (scan.places.empty()) return folderIcon(row);
    auto* icon = new DiskCategoryIcon(scan.places.front(), kIcon);
    hideFromAccessibility(icon);
    return icon;
}

// A place row: clicked, it becomes the one place; painted with the
// selection wash while it is.
class PlaceRow : public QWidget, public AccessibleControl {
public:
    PlaceRow(const Scan& scan, std::optional<std::string> tally, std::function<void()> choose)
        : name_(QString::fromStdString(scan.name)), tally_(QString::fromStdString(tally.value_or(""))),
          choose_(std::move(choose)) {
        setMinimumHeight(28);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 4, 16, 4);
        row->setSpacing(8);
        row->addWidget(placeIcon(scan, this));
        text_ = new KitText(name_, FontSpec{13}, tokens::inkLabel);
        text_->setCut(TextCut::tail);  // a sidebar list's row: a narrow rail cuts its name
        hideFromAccessibility(text_);
        row->addWidget(text_, 1);
        setFocusPolicy(Qt::StrongFocus);
    }

    void setSelected(bool selected) {
        selected_ = selected;
        text_->setColor(selected ? Color(selectionInk()) : Color(tokens::inkLabel));
        update();
    }
    bool isSelected() const { return selected_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleLabel() const override { return name_; }
    QString accessibleValue() const override { return tally_; }
    QStringList accessibleActionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAccessibleAction(const QString&) override { choose_(); }
    QAccessible::State accessibleState(QAccessible::State state) const override {
        state.selectable = true;
        state.selected = selected_;
        return state;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) choose_();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) choose_();
        else QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SelectionRowBackground::paint(painter, QRectF(rect()), selected_, KitEnvironment::of(this));
    }

private:
    QString name_;
    QString tally_;
    std::function<void()> choose_;
    KitText* text_;
    bool selected_ = false;
};

// A question row that puts its menu and count on a second line when the
// rail is too narrow for one.
class QuestionRow : public QWidget {
public:
    QuestionRow(QWidget* box, QWidget* menu, QWidget* count) : box_(box), menu_(menu), count_(count) {
        grid_ = new QVBoxLayout(this);
        grid_->setContentsMargins(16, 3, 16, 3);
        grid_->setSpacing(4);
        first_ = new QHBoxLayout;
        first_->setSpacing(8);
        second_ = new QHBoxLayout;
        second_->setSpacing(8);
        second_->setContentsMargins(48, 0, 0, 0);
        grid_->addLayout(first_);
        grid_->addLayout(second_);
        setMinimumHeight(28);
        place(true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        int wanted = 32 + box_->sizeHint().width() + 8 + count_->sizeHint().width() + 4;
        if (menu_) wanted += menu_->sizeHint().width() + 8;
        const bool oneLine = !menu_ || width() >= wanted;
        if (oneLine != oneLine_) place(oneLine);
    }

private:
    void place(bool oneLine) {
        oneLine_ = oneLine;
        for (QWidget* part : {box_, menu_, count_})
            if (part) part->setParent(this);
        while (first_->count()) delete first_->takeAt(0);
        while (second_->count()) delete second_->takeAt(0);
        first_->addWidget(box_, oneLine ? 0 : 1);
        QHBoxLayout* rest = oneLine ? first_ : second_;
        if (menu_) rest->addWidget(menu_);
        rest->addStretch(1);
        rest->addWidget(count_);
        for (QWidget* part : {box_, menu_, count_})
            if (part) part->show();
    }

    QWidget* box_;
    QWidget* menu_;
    QWidget* count_;
    QVBoxLayout* grid_;
    QHBoxLayout* first_;
    QHBoxLayout* second_;
    bool oneLine_ = true;
};

std::optional<ScanCount> countOf(const DiskScanRail::Tally& tally, const UUID& id) {
    auto found = tally.find(id);
    return found == tally.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

std::optional<ScanRailAdjustment> ScanRailAdjustment::of(const Scan& scan) {
    const Criterion* criterion = scan.adjustableCriterion();
    if (!criterion) return std::nullopt;
    std::vector<ScanValue> choices = ScanValue::choices(criterion->value);
    if (choices.size() < 2) return std::nullopt;
    return ScanRailAdjustment{*criterion, std::move(choices), adjustLabel(*criterion)};
}

DiskScanRail::DiskScanRail(std::vector<ScanRailSection> sections, Tally tally, Binding<ScanSelection> selection,
                           std::function<void()> onCreate, std::function<void(const Scan&, const ScanValue&)> onAdjust,
                           QWidget* parent)
    : QWidget(parent), sections_(std::move(sections)), tally_(std::move(tally)), selection_(std::move(selection)),
      onCreate_(std::move(onCreate)), onAdjust_(std::move(onAdjust)), scroll_(new ClearScrollArea) {
    setAccessibleName(tr("Scans"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll_);
    rebuild();
}

std::optional<std::string> DiskScanRail::tallyWording(const std::optional<ScanCount>& count) {
    if (!count) return tr("Not measured").toStdString();
    if (count->count == 0) return std::nullopt;
    std::string items =
        formatCountMessage(tr("{count, plural, one {# item} other {# items}}").toStdString(), count->count);
    if (count->bytes >= 1) return diskByteFormatter().string(count->bytes) + ", " + items;
    return items;
}

std::string DiskScanRail::trailingCount(const std::optional<ScanCount>& count) {
    if (!count) return "\u2014";
    if (count->count <= 0) return {};
    return formatNumber(static_cast<double>(count->count), 0);
}

void DiskScanRail::setContent(std::vector<ScanRailSection> sections, Tally tally) {
    if (sections == sections_ && tally == tally_) return;
    sections_ = std::move(sections);
    tally_ = std::move(tally);
    rebuild();
}

void DiskScanRail::selectionChanged() {
    const ScanSelection selection = selection_.value();
    for (auto& [id, row] : places_) static_cast<PlaceRow*>(row)->setSelected(id == selection.place);
    for (auto& [id, box] : boxes_) box->setState(selection.lenses.contains(id) ? CheckState::on : CheckState::off);
}

void DiskScanRail::choosePlace(const UUID& scan) {
    ScanSelection selection = selection_.value();
    if (selection.place == scan) return;
    selection.place = scan;
    selection_.write(std::move(selection));
    selectionChanged();
}

void DiskScanRail::toggleLens(const UUID& scan) {
    ScanSelection selection = selection_.value();
    if (!selection.lenses.erase(scan)) selection.lenses.insert(scan);
    selection_.write(std::move(selection));
    selectionChanged();
}

QWidget* DiskScanRail::placeRow(const UUID& scan) const {
    auto found = places_.find(scan);
    return found == places_.end() ? nullptr : found->second;
}

Checkbox* DiskScanRail::questionBox(const UUID& scan) const {
    auto found = boxes_.find(scan);
    return found == boxes_.end() ? nullptr : found->second;
}

QStringList DiskScanRail::sectionTitles() const { return titles_; }

QWidget* DiskScanRail::placeRowFor(const Scan& scan) {
    const UUID id = scan.id;
    auto* row = new PlaceRow(scan, tallyWording(countOf(tally_, id)), [this, id] { choosePlace(id); });
    places_[id] = row;
    return row;
}

QWidget* DiskScanRail::questionRow(const Scan& scan) {
    const UUID id = scan.id;
    const std::optional<ScanRailAdjustment> adjustment = onAdjust_ ? ScanRailAdjustment::of(scan) : std::nullopt;
    const std::optional<ScanCount> count = countOf(tally_, id);

    auto* box = new QWidget;
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(8);
    auto* check = new Checkbox(CheckState::off, [this, id] { toggleLens(id); });
    const std::optional<std::string> wording = tallyWording(count);
    check->setLabel(QString::fromStdString(scan.name + (wording ? ", " + *wording : std::string())));
    boxes_[id] = check;
    boxRow->addWidget(check);
    boxRow->addWidget(folderIcon(this));
    const std::string shown = adjustment && adjustment->label ? *adjustment->label : scan.name;
    auto* name = new KitText(QString::fromStdString(shown), FontSpec{13}, tokens::inkLabel);
    // A sidebar list's row: a narrow rail cuts the name, its menu going to a second line first.
    name->setCut(TextCut::tail);
    hideFromAccessibility(name);
    boxRow->addWidget(name, 1);

    KitChoiceButton* menu = nullptr;
    if (adjustment) {
        menu = new KitChoiceButton;
        menu->setObjectName("valueMenu");
        menu->setAccessibleName(QString::fromStdString(label(adjustment->criterion.attribute)));
        for (std::size_t index = 0; index < adjustment->choices.size(); ++index) {
            menu->addItem(QString::fromStdString(ScanValue::text(adjustment->choices[index])));
            if (adjustment->choices[index] == adjustment->criterion.value)
                menu->setCurrentIndex(static_cast<int>(index));
        }
        auto onAdjust = onAdjust_;
        connect(menu, &KitChoiceButton::activated, this, [scan, onAdjust, choices = adjustment->choices](int index) {
            if (index >= 0 && index < static_cast<int>(choices.size())) onAdjust(scan, choices[static_cast<std::size_t>(index)]);
        });
    }
    auto* trailing = new KitText(QString::fromStdString(trailingCount(count)),
                                 FontSpec{11, FontWeight::regular, FontDesign::monospaced, true}, tokens::inkBody);
    trailing->setObjectName("trailingCount");
    hideFromAccessibility(trailing);
    return new QuestionRow(box, menu, trailing);
}

void DiskScanRail::rebuild() {
    places_.clear();
    boxes_.clear();
    titles_.clear();
    create_ = nullptr;
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(2);
    for (const auto& section : ScanRailSection::visible(sections_, static_cast<bool>(onCreate_))) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 10, 16, 2);
        header->setSpacing(8);
        const QString heading = QString::fromStdString(title(section.id));
        titles_.push_back(heading);
        auto* headingText = new KitText(heading, FontSpec{11, FontWeight::semibold}, tokens::inkMuted);
        headingText->setAccessibleName(heading);
        header->addWidget(headingText);
        header->addStretch(1);
        if (section.id == ScanRailSectionID::yours && onCreate_) {
            auto* plus = new KitToolButton;
            plus->setObjectName("newScan");
            plus->setIcon(QIcon(SymbolImage::pixmap("plus", 11, qcolor(tokens::brand2, KitEnvironment::of(this)),
                                                    devicePixelRatioF())));
            plus->setAutoRaise(true);
            plus->setFixedSize(16, 16);
            plus->setToolTip(tr("New scan"));
            plus->setAccessibleName(tr("New scan"));
            auto onCreate = onCreate_;
            connect(plus, &QToolButton::clicked, this, [onCreate] { onCreate(); });
            header->addWidget(plus);
            create_ = plus;
        }
        column->addLayout(header);
        for (const auto& group : section.groups) {
            if (group.title) {
                auto* groupTitle = new KitText(QString::fromStdString(*group.title), FontSpec{11, FontWeight::semibold},
                                               tokens::inkBody);
                groupTitle->setContentsMargins(16, 4, 16, 0);
                groupTitle->setAccessibleName(QString::fromStdString(*group.title));
                column->addWidget(groupTitle);
            }
            for (const auto& scan : group.scans)
                column->addWidget(section.id == ScanRailSectionID::places ? placeRowFor(scan) : questionRow(scan));
        }
        if (section.id == ScanRailSectionID::yours && ScanRailSection::allScans(section).empty()) {
            auto* hint = new KitText(tr("Questions you save show up here."), FontSpec{11}, tokens::inkBody);
            hint->setContentsMargins(16, 2, 16, 2);
            hint->setWraps(true);
            column->addWidget(hint);
        }
    }
    column->addStretch(1);
    scroll_->replaceContent(content_);
    selectionChanged();
}

}  // namespace vantry
