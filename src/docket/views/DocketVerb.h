#pragma once

#include "model/WidgetGround.h"
#include "overview/WidgetTone.h"
#include "ui/services/KitTimers.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/HoldingControl.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class MotionScope;

enum class DocketVerbTone { offer, live, reporting };

// The one chip at a card's foot, 28 high with corners of 9: the verb that
// deals with a task, the word that inspects a record, or, while a verb
// runs, the sentence that reports it.
// - offer: the card's accent on a faint ground of it; live: dark ink on the
//   solid accent (an urgent card's call to action); reporting: quiet ink on
//   an almost clear ground, no action at all.
// - A plain verb acts on a click. A holding verb acts only after the button
//   was held 1.4 s (`HoldGesture`), a fill sweeping from the leading edge
//   meanwhile and the holding label shown; letting go earlier, any press
//   the gesture loses, a session lock or sleep end the hold without
//   acting. No key press can confirm it: the one way round the hold is
//   assistive technology's press action, which acts at once.
// The accent is the card's tone on its ground.
class DocketVerb : public QWidget, public AccessibleControl, public HoldingControl {
    Q_OBJECT
public:
    DocketVerb(QString label, std::optional<QString> holdingLabel, bool holds, DocketVerbTone tone,
               std::optional<std::string> glyph, std::function<void()> action, QWidget* parent = nullptr);
    ~DocketVerb() override;

    static constexpr double kHeight = 28;
    static constexpr double kCornerRadius = 9;
    static constexpr double kPadding = 12;

    void setAccent(WidgetTone tone, WidgetGround ground);
    WidgetTone accentTone() const { return accentTone_; }

    DocketVerbTone tone() const { return tone_; }
    // A reporting verb never holds, whatever it was made with.
    bool holds() const { return holds_ && tone_ != DocketVerbTone::reporting; }
    const QString& label() const { return label_; }
    // The text shown now: the holding label while held, when there is one.
    QString shownLabel() const;
    bool hovering() const { return hovering_; }

    // The colours drawn now, for the tone, ground and pointer.
    QColor foreground() const;
    QColor groundColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override { return label_; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void run();
    void holdingChanged(bool holding);
    QFont labelFont() const;

    QString label_;
    std::optional<QString> holdingLabel_;
    bool holds_;
    DocketVerbTone tone_;
    std::optional<std::string> glyph_;
    std::function<void()> action_;
    WidgetTone accentTone_ = WidgetTone::standard;
    WidgetGround ground_ = WidgetGround::paper;
    bool hovering_ = false;
    MotionScope* hover_;
};

}  // namespace vantry
