#pragma once

#include "ui/TextStyle.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/VantryButton.h"

#include <functional>

namespace vantry {

// The kit's text buttons: one line of caption, padded, on a plate of the
// button's own (or none), in the button style with its wash under the
// label. A click runs the action. Read as a button named by its caption.
class KitTextButton : public VantryButton, public AccessibleControl {
    Q_OBJECT
public:
    KitTextButton(const QString& caption, const FontSpec& font, QSize padding, const VantryButtonStyle& style,
                  std::function<void()> action, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    // The caption's font in this environment.
    QFont captionFont() const;
    QSize padding() const { return padding_; }

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return text(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    // The caption's colour now.
    virtual Color captionColor() const = 0;

protected:
    // The plate behind the caption, over the whole label rectangle.
    virtual void paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment);
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    bool event(QEvent* event) override;

private:
    FontSpec font_;
    QSize padding_;
    std::function<void()> action_;
};

}  // namespace vantry
