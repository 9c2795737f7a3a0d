#include "words/ScreenTexts.h"

#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace vantry::words {

namespace {

class Collector {
public:
    QStringList texts;

    void add(const QString& text) {
        if (!text.trimmed().isEmpty()) texts << text;
    }

    void widget(QWidget* widget) {
        if (seenWidgets_.contains(widget)) return;
        seenWidgets_.insert(widget);
        // A file's own text shown as it is (a preview) is data, not wording.
        if (widget->property("showsFileContents").toBool()) {
            seenInterfaces_.insert(QAccessible::queryAccessibleInterface(widget));
            return;
        }
        add(widget->windowTitle());
        add(widget->toolTip());
        add(widget->statusTip());
        add(widget->whatsThis());
        add(widget->accessibleName());
        add(widget->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(widget)) add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(button->text());
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            add(field->text());
            add(field->placeholderText());
        }
        if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
            add(edit->toPlainText());
            add(edit->placeholderText());
        }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
            add(edit->toPlainText());
            add(edit->placeholderText());
        }
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            for (int index = 0; index < box->count(); ++index) add(box->itemText(index));
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) add(group->title());
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int index = 0; index < tabs->count(); ++index) {
                add(tabs->tabText(index));
                add(tabs->tabToolTip(index));
            }
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            model(view->model(), QModelIndex());
        }
        if (auto* text = qobject_cast<KitText*>(widget)) add(text->text());
        for (QAction* action : widget->actions()) this->action(action);
        accessible(QAccessible::queryAccessibleInterface(widget));
    }

private:
    void action(QAction* action) {
        add(action->text());
        add(action->iconText());
        add(action->toolTip());
        add(action->statusTip());
        add(action->whatsThis());
        if (QMenu* menu = action->menu()) {
            widget(menu);
            for (QWidget* child : menu->findChildren<QWidget*>()) widget(child);
        }
    }

    void model(QAbstractItemModel* model, const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                                 int(Qt::AccessibleDescriptionRole)}) {
                    add(index.data(role).toString());
                }
                if (column == 0) this->model(model, index);
            }
        }
    }

    // The interface's own texts, then the elements it adds that are no widgets.
    void accessible(QAccessibleInterface* interface) {
        if (!interface || !interface->isValid() || seenInterfaces_.contains(interface)) return;
        seenInterfaces_.insert(interface);
        for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
            add(interface->text(kind));
        }
        for (int index = 0; index < interface->childCount(); ++index) {
            QAccessibleInterface* child = interface->child(index);
            if (child && !(child->object() && child->object()->isWidgetType())) accessible(child);
        }
    }

    QSet<QWidget*> seenWidgets_;
    QSet<QAccessibleInterface*> seenInterfaces_;
};

}  // namespace

QStringList readableTexts(QWidget* root) {
    Collector collector;
    collector.widget(root);
    for (QWidget* child : root->findChildren<QWidget*>()) collector.widget(child);
    return collector.texts;
}

}  // namespace vantry::words
