#pragma once

#include "ui/views/AccessibleControl.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace vantry {

class MotionScope;

// One item of the collection browser: the page's row or cell inside the
// selection highlight (a continuous rounded rectangle of radius 12 in
// "brand-2" at 0.12 while selected, fading on the 0.2 s spring, at once under
// Reduce Motion), and what makes the item clickable. A press that the row's
// own controls do not take lands here; in selection mode the row takes none
// at all, so every click toggles. Read as a link to the item while it opens
// something, and in selection mode by its row label with "Selected" or "Not
// selected" and a hint of what a click does.
class CollectionItemFrame : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    CollectionItemFrame(const QString& id, QWidget* parent);

    // The selection highlight's corner radius.
    static constexpr double kHighlightRadius = 12;

    const QString& id() const { return id_; }
    QWidget* content() const { return content_; }
    // Replaces the row or cell (the old one is deleted), padded inside the frame.
    void setContent(QWidget* content, QMargins padding);

    struct State {
        bool selecting = false;
        bool selected = false;
        bool opens = false;
        QString rowLabel;
    };
    void setState(const State& state, bool animated);
    const State& state() const { return state_; }
    double highlightOpacity() const;
    void setFocusMark(bool marked);
    bool hasFocusMark() const { return focusMark_; }

    // The selection toggle's texts.
    static QString selectedValue(bool selected);
    static QString selectionHint(bool selected);

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    bool exposesChildren() const override { return true; }
    QAccessible::State accessibleState(QAccessible::State state) const override;

signals:
    // A click or the accessible press; the browser decides what it does.
    void clicked();
    // The context menu was asked for at this point of the screen.
    void menuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layoutContent();

    QString id_;
    QPointer<QWidget> content_;
    QMargins padding_;
    State state_;
    bool pressed_ = false;
    bool focusMark_ = false;
    MotionScope* highlight_;
};

}  // namespace vantry
