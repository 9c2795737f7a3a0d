/*
 * Builds one rule of the sheet as a row of controls, once, in the constructor: an attribute menu,
 * a comparator menu fitted to that attribute, at most one value control picked by the comparator
 * and the value's case, then the remove and add buttons. Menu items carry their enum number, id or
 * preset index as data, so a choice is read from the item and passed to the matching callback. The
 * row does not rebuild itself after a choice. Text typed by the user is the one change it writes
 * into its own copy of the rule.
 */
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

// The layout is installed on the row first, so controls made without a parent get one as they are
// added and are deleted with the row. Each callback is tested before use, because calling an empty
// std::function throws; a caller may leave out those it does not need.
ScanRuleRow::ScanRuleRow(const Criterion& rule, const Choices& choices, Actions actions, QWidget* parent)
    : QWidget(parent), rule_(rule), actions_(std::move(actions)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The menu's own attributes, then the yes/no ones after a divider; a
    // prefilled rule's attribute the pool does not offer is listed too, so
    // the menu can show it.
    std::vector<ScanAttribute> attributes = choices.attributes;
    // Adding the missing attribute sorts the whole list by enum value, which puts the new one in
    // its place. A list that already holds it keeps the order the caller gave.
    if (std::ranges::find(attributes, rule.attribute) == attributes.end()) {
        attributes.push_back(rule.attribute);
        std::ranges::sort(attributes);
    }
    auto isYesNo = [](ScanAttribute a) {
        return a == ScanAttribute::alreadyUsedToInstall || a == ScanAttribute::copyInICloud;
    };
    attribute_ = popUp(tr("Attribute"), 170);
    // Turns true at the first yes/no attribute and stays true, so there is at most one divider.
    // The count test keeps it from opening the menu: with two ordinary attributes first, the
    // divider lands at index 2 and the yes/no ones follow from 3; with none, there is no divider.
    bool dividerDue = false;
    for (ScanAttribute attribute : attributes) {
        if (isYesNo(attribute) && !dividerDue && attribute_->count() > 0) attribute_->insertSeparator(attribute_->count());
        dividerDue = dividerDue || isYesNo(attribute);
        attribute_->addItem(QString::fromStdString(label(attribute)), static_cast<int>(attribute));
    }
    // Looked up by data, because the divider and the order of the list make the item's position
    // differ from the enum number.
    attribute_->setCurrentIndex(attribute_->findData(static_cast<int>(rule.attribute)));
    connect(attribute_, &KitChoiceButton::activated, this, [this](int index) {
        if (actions_.setAttribute) actions_.setAttribute(static_cast<ScanAttribute>(attribute_->itemData(index).toInt()));
    });
    row->addWidget(attribute_);

    comparator_ = popUp(tr("Comparator"));
    // Only the comparators that fit the attribute are listed, so a change of attribute needs a new
    // row to get the right list.
    for (ScanComparator comparator : comparators(rule.attribute))
        comparator_->addItem(QString::fromStdString(label(comparator)), static_cast<int>(comparator));
    comparator_->setCurrentIndex(comparator_->findData(static_cast<int>(rule.comparator)));
    connect(comparator_, &KitChoiceButton::activated, this, [this](int index) {
        if (actions_.setComparator)
            actions_.setComparator(static_cast<ScanComparator>(comparator_->itemData(index).toInt()));
    });
    row->addWidget(comparator_);

    // A comparator that takes no value leaves all four value pointers null, so users of the
    // accessors must test them.
    if (takesValue(rule.comparator)) {
        switch (rule.value.valueCase()) {
            case ScanValue::Case::kind: {
                kind_ = popUp(tr("Kind"), 150);
                // The first item has an empty id as its data. A rule without a kind finds it
                // below, and choosing it sends a kind value with an empty id.
                kind_->addItem(tr("Choose\u2026"), QString());
                const std::string current = rule.value.asKind() ? *rule.value.asKind() : std::string();
                for (const auto& kind : choices.kinds)
                    kind_->addItem(QString::fromStdString(kind.title), QString::fromStdString(kind.id));
                int shown = kind_->findData(QString::fromStdString(current));
                // A kind that is not among the choices is added under its bare id, so the menu
                // shows what the rule really holds. With three kinds the menu has four items, and
                // the added one is selected at index 4.
                if (shown < 0) {
                    kind_->addItem(QString::fromStdString(current), QString::fromStdString(current));
                    shown = kind_->count() - 1;
                }
                kind_->setCurrentIndex(shown);
                connect(kind_, &KitChoiceButton::activated, this, [this](int index) {
                    if (actions_.setValue) actions_.setValue(ScanValue::kind(kind_->itemData(index).toString().toStdString()));
                });
                row->addWidget(kind_);
                break;
            }
            case ScanValue::Case::place: {
                place_ = popUp(tr("Place"), 150);
                for (DiskCategoryID category : allCases<DiskCategoryID>()) {
                    if (category == DiskCategoryID::other) continue;
                    place_->addItem(QString::fromStdString(title(category)), static_cast<int>(category));
                }
                const DiskCategoryID current = rule.value.asPlace().value_or(DiskCategoryID::downloads);
                // A place the menu does not list gives -1 from findData, which max turns into 0,
                // so the first place shows. The rule itself is not changed by this.
                place_->setCurrentIndex(std::max(0, place_->findData(static_cast<int>(current))));
                connect(place_, &KitChoiceButton::activated, this, [this](int index) {
                    if (actions_.setValue)
                        actions_.setValue(ScanValue::place(static_cast<DiskCategoryID>(place_->itemData(index).toInt())));
                });
                row->addWidget(place_);
                break;
            }
            case ScanValue::Case::text: {
                text_ = new QLineEdit(QString::fromStdString(rule.value.asText() ? *rule.value.asText() : std::string()));
                text_->setPlaceholderText(tr("contains"));
                text_->setAccessibleName(tr("contains"));
                text_->setFixedWidth(150);
                // textEdited reports typing but not setText from code. The row is kept during
                // typing, so its own rule is updated first and rule() already has the new text
                // when the callback runs.
                connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
                    rule_.value = ScanValue::text(text.toStdString());
                    if (actions_.editText) actions_.editText(text.toStdString());
                });
                row->addWidget(text_);
                break;
            }
            default: {
                value_ = popUp(tr("Value"));
                const auto presets = ScanValue::choices(rule.value);
                // The item data is the preset's index. Values are compared whole, and a rule value
                // equal to no preset selects nothing here.
                for (std::size_t at = 0; at < presets.size(); ++at) {
                    value_->addItem(QString::fromStdString(ScanValue::text(presets[at])), int(at));
                    if (presets[at] == rule.value) value_->setCurrentIndex(int(at));
                }
                // The handler keeps its own copy of the presets, as the local list is gone by the
                // time a choice is made. The menu has no divider, so item index and preset index
                // are the same.
                connect(value_, &KitChoiceButton::activated, this, [this, presets](int index) {
                    if (actions_.setValue && index >= 0 && std::size_t(index) < presets.size())
                        actions_.setValue(presets[std::size_t(index)]);
                });
                row->addWidget(value_);
                break;
            }
        }
    }
    row->addStretch(1);
    row->addSpacing(4);
    remove_ = new RowActionButton("minus", tr("Remove this rule"), [this] {
        if (actions_.remove) actions_.remove();
    });
    // The caller decides whether the rule may go; the row does not know how many rules there are.
    remove_->setEnabled(choices.removable);
    row->addWidget(remove_);
    add_ = new RowActionButton("plus", tr("Add a rule"), [this] {
        if (actions_.add) actions_.add();
    });
    row->addWidget(add_);
}

// A null menu gives an empty list, so the value menus can be passed in without asking which of
// them was made.
QStringList ScanRuleRow::itemTexts(const KitChoiceButton* menu) { return menu ? menu->itemTexts() : QStringList(); }

// The menu is returned without a parent, so the caller must put it into a layout or otherwise own
// it.
KitChoiceButton* ScanRuleRow::popUp(const QString& label, int width) {
    auto* menu = new KitChoiceButton;
    menu->setAccessibleName(label);
    if (width > 0) menu->setFixedWidth(width);
    return menu;
}

}  // namespace vantry
