#pragma once

#include "ui/ButtonRole.h"
#include "ui/views/CardGround.h"

#include <QList>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace vantry {

class KitText;

// The body of a confirmation dialog, fixed `width` wide on "surface-floor"
// (the ground its cards stand off), inset 24: the title (22, bold) over the
// consequence (13, "ink-body"), read together as a heading; the bands in a
// scroll view no taller than `bodyMaxHeight` (as short as the bands when
// they are shorter; 12 between bands); the cost (13; the label colour when
// emphasised, else "ink-body"), read as a summary; then the actions at the
// trailing edge, 12 apart. 16 between the parts; every text wraps.
//
// The actions carry the keys: a cancel action answers Escape, and one
// confirming action that is not destructive may answer Return. A destructive
// action never answers Return (asked to, it refuses); one that must be held
// is a hold-to-confirm pill, which no key can press.
class ConfirmModalFrame : public CardGround {
    Q_OBJECT
public:
    ConfirmModalFrame(const QString& title, const QString& consequence, const QString& cost, bool emphasiseCost,
                      double width, double bodyMaxHeight, const QList<QWidget*>& bands, QWidget* parent = nullptr);

    enum class ActionKind { cancel, confirm, destructive };
    // Places an action button (they line up in the order added). A cancel
    // action answers Escape; a confirm action with `isDefault` answers
    // Return; a destructive one never does.
    void addAction(QWidget* button, ActionKind kind, bool isDefault = false);

    // The buttons of the actions, built the kit's way.
    static QAbstractButton* cancelButton(const QString& label, std::function<void()> action);
    static QAbstractButton* confirmButton(const QString& label, std::function<void()> action);
    // A red button acting on a click, or, with `holds`, a red pill acting
    // only after a press held to its end ("Hold to " and the label).
    static QWidget* destructiveButton(const QString& label, bool holds, std::function<void()> action);

    QScrollArea* body() const { return body_; }
    KitText* costText() const { return cost_; }
    KitText* titleText() const { return title_; }
    QWidget* defaultAction() const { return default_; }

    static constexpr int kInset = 24;
    static constexpr int kSpacing = 16;
    static constexpr int kBandSpacing = 12;

protected:
    bool event(QEvent* event) override;

private:
    void fitBody();

    KitText* title_;
    KitText* cost_;
    QScrollArea* body_;
    QWidget* bands_;
    QHBoxLayout* actions_;
    double bodyMaxHeight_;
    QWidget* default_ = nullptr;
};

}  // namespace vantry
