#include "ui/views/KitChoiceButton.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace vantry {

KitChoiceButton::KitChoiceButton(QWidget* parent) : KitToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::InstantPopup);
    setContentLeading(true);
    setMenu(new QMenu(this));
}

void KitChoiceButton::addItem(const QString& text, const QVariant& data) { addItem(QIcon(), text, data); }

void KitChoiceButton::addItem(const QIcon& icon, const QString& text, const QVariant& data) {
    items_.push_back({text, data, icon, false});
    rebuildMenu();
}

void KitChoiceButton::insertSeparator(int index) {
    index = std::clamp(index, 0, count());
    items_.insert(items_.begin() + index, Item{{}, {}, {}, true});
    if (current_ >= index) ++current_;
    rebuildMenu();
}

bool KitChoiceButton::selectable(int index) const {
    return index >= 0 && index < count() && !items_[static_cast<std::size_t>(index)].separator;
}

QString KitChoiceButton::itemText(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].text : QString();
}

QVariant KitChoiceButton::itemData(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].data : QVariant();
}

int KitChoiceButton::findData(const QVariant& data) const {
    for (int index = 0; index < count(); ++index) {
        if (selectable(index) && items_[static_cast<std::size_t>(index)].data == data) return index;
    }
    return -1;
}

int KitChoiceButton::findText(const QString& text) const {
    for (int index = 0; index < count(); ++index) {
        if (selectable(index) && items_[static_cast<std::size_t>(index)].text == text) return index;
    }
    return -1;
}

QStringList KitChoiceButton::itemTexts() const {
    QStringList texts;
    for (const Item& item : items_) texts << item.text;
    return texts;
}

void KitChoiceButton::setCurrentIndex(int index) {
    if (!selectable(index)) index = -1;
    if (index == current_) return;
    current_ = index;
    showCurrent();
    emit currentIndexChanged(current_);
}

void KitChoiceButton::choose(int index) {
    if (!selectable(index) || !isEnabled()) return;
    setCurrentIndex(index);
    emit activated(index);
}

QString KitChoiceButton::accessibleValue() const { return currentText(); }

// Only a change of the items remakes the menu's actions: a choice is made
// from inside an action's signal, which must outlive it.
void KitChoiceButton::rebuildMenu() {
    QMenu* choices = menu();
    choices->clear();
    for (int index = 0; index < count(); ++index) {
        const Item& item = items_[static_cast<std::size_t>(index)];
        if (item.separator) {
            choices->addSeparator();
            continue;
        }
        QAction* action = choices->addAction(item.icon, item.text);
        action->setCheckable(true);
        action->setData(index);
        connect(action, &QAction::triggered, this, [this, index] { choose(index); });
    }
    showCurrent();
}

void KitChoiceButton::showCurrent() {
    const Item* shown = selectable(current_) ? &items_[static_cast<std::size_t>(current_)] : nullptr;
    setText(shown ? shown->text : QString());
    setIcon(shown ? shown->icon : QIcon());
    setToolButtonStyle(shown && !shown->icon.isNull() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    for (QAction* action : menu()->actions()) {
        if (!action->isSeparator()) action->setChecked(action->data().toInt() == current_);
    }
    updateGeometry();
}

}  // namespace vantry
