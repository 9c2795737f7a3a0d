#pragma once

#include "ui/views/KitToolButton.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace vantry {

// The kit's pop-up of choices, for every place a page lets the user pick one
// value of a few: the current choice's text with the kit's chevron beside it
// (never over it), opening a menu of the choices with the current one
// checked. It keeps a combo box's small vocabulary (items with data, a
// current index, `activated` for a user's choice) so a page reads the same
// either way, but it is drawn by the kit. Read by assistive technology as a
// menu button whose value is the current choice.
class KitChoiceButton : public KitToolButton {
    Q_OBJECT
public:
    explicit KitChoiceButton(QWidget* parent = nullptr);

    void addItem(const QString& text, const QVariant& data = {});
    void addItem(const QIcon& icon, const QString& text, const QVariant& data = {});
    // A divider before the item now at `index` (at the end when `index` is the count).
    void insertSeparator(int index);

    // Items in order, a divider counted as an item with no text.
    int count() const { return static_cast<int>(items_.size()); }
    QString itemText(int index) const;
    QVariant itemData(int index) const;
    int findData(const QVariant& data) const;
    int findText(const QString& text) const;
    QStringList itemTexts() const;

    // -1 while nothing is chosen. Setting it shows the choice; only a user's
    // choice (or choose()) emits `activated`.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QString currentText() const { return itemText(current_); }
    QVariant currentData() const { return itemData(current_); }

    // Picks the item at `index` as a user would from the menu.
    void choose(int index);

    QString accessibleValue() const override;

signals:
    void activated(int index);
    void currentIndexChanged(int index);

private:
    struct Item {
        QString text;
        QVariant data;
        QIcon icon;
        bool separator = false;
    };
    bool selectable(int index) const;
    void rebuildMenu();
    void showCurrent();

    std::vector<Item> items_;
    int current_ = -1;
};

}  // namespace vantry
