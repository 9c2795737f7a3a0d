#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class RollingDigits;

// One figure of a stat strip, top to bottom 3 pixels apart and centred: the
// label in capitals (10 semibold, tracked 0.6, "ink-muted", shrinking to 0.8
// to fit), the value (title 3 semibold, or callout monospaced, in its tint,
// one line shrinking to 0.6, then cut at its end; a new value set inside a
// motion transaction rolls its digits) and the caption when there is one (caption, "ink-muted",
// shrinking to 0.8); 8 pixels in from the sides. One element for assistive
// technology: "label: value" or "label: value, caption". With an action the
// whole cell is a plain button.
class StatStripCell : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    StatStripCell(const QString& label, const QString& value, std::optional<QString> caption, const Color& tint,
                  bool mono, std::function<void()> action, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setCaption(std::optional<QString> caption);
    const QString& label() const { return label_; }
    QString value() const;
    bool isRolling() const;
    const std::optional<QString>& caption() const { return caption_; }
    bool isButton() const;

    // The fonts as drawn at the cell's current width.
    QFont drawnLabelFont() const;
    QFont drawnValueFont() const;
    QFont drawnCaptionFont() const;

    static QString spokenLabel(const QString& label, const QString& value, const std::optional<QString>& caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return caption_.has_value(); }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    static constexpr int kPaddingX = 8;
    static constexpr int kSpacing = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QFont valueFont() const;
    QFont captionFont() const;
    qreal innerWidth() const;
    QFont captionFontAt(qreal inner) const;
    int headHeight() const;

    QString label_;
    std::optional<QString> caption_;
    Color tint_;
    bool mono_;
    RollingDigits* value_;
};

}  // namespace vantry
