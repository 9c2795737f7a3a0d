#pragma once

#include "disk/Scan.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;

namespace vantry {

class KitChoiceButton;
class RowActionButton;

// One rule of the sheet: what it looks at, how it compares, its value, and
// the − and + buttons. Decides nothing: the sheet rebuilds it from the rule
// and hears every choice through the callbacks.
class ScanRuleRow : public QWidget {
    Q_OBJECT
public:
    struct Choices {
        std::vector<ScanAttribute> attributes;  // offered, in menu order
        std::vector<FileKind> kinds;            // the "Kind" menu after "Choose…"
        bool removable = true;
    };
    struct Actions {
        std::function<void(ScanAttribute)> setAttribute;
        std::function<void(ScanComparator)> setComparator;
        std::function<void(const ScanValue&)> setValue;
        // A keystroke in the text value; the row is not rebuilt for it.
        std::function<void(const std::string&)> editText;
        std::function<void()> remove;
        std::function<void()> add;
    };

    ScanRuleRow(const Criterion& rule, const Choices& choices, Actions actions, QWidget* parent = nullptr);

    const Criterion& rule() const { return rule_; }
    KitChoiceButton* attributeMenu() const { return attribute_; }
    KitChoiceButton* comparatorMenu() const { return comparator_; }
    // At most one of these four is made, by the value's case.
    KitChoiceButton* valueMenu() const { return value_; }
    KitChoiceButton* kindMenu() const { return kind_; }
    KitChoiceButton* placeMenu() const { return place_; }
    QLineEdit* textField() const { return text_; }
    RowActionButton* removeButton() const { return remove_; }
    RowActionButton* addButton() const { return add_; }

    // A menu's items as read, a divider as "".
    static QStringList itemTexts(const KitChoiceButton* menu);
    // A pop-up menu of a rule row or of the sheet's match row, named for
    // accessibility; `width` fixes its width, else it fits its items.
    static KitChoiceButton* popUp(const QString& label, int width = 0);

private:
    Criterion rule_;
    Actions actions_;
    KitChoiceButton* attribute_;
    KitChoiceButton* comparator_;
    KitChoiceButton* value_ = nullptr;
    KitChoiceButton* kind_ = nullptr;
    KitChoiceButton* place_ = nullptr;
    QLineEdit* text_ = nullptr;
    RowActionButton* remove_;
    RowActionButton* add_;
};

}  // namespace vantry
