#pragma once

#include "ui/Color.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

// The small caption over a reading: an optional icon, then the label in
// capitals (caption, bold, monospaced, tracked 0.6, "ink-muted"), 4 pixels
// apart and centred on one line. The icon is the custom widget when one is
// given (the symbol name is then ignored), else the symbol in `color` at the
// caption size, else nothing (and no leading space). Hidden from assistive
// technology: the reading it labels speaks for it.
class VitalEyebrow : public QWidget {
    Q_OBJECT
public:
    VitalEyebrow(std::optional<std::string> icon, QWidget* customIcon, const QString& label, const Color& color,
                 QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    QString shownLabel() const;
    QWidget* customIcon() const { return customIcon_; }
    // Where the label starts (after the icon and the spacing, or at 0).
    int labelX() const;
    bool drawsSymbol() const { return !customIcon_ && icon_.has_value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kSpacing = 4;
    static constexpr double kTracking = 0.6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont labelFont() const;
    int iconWidth() const;
    QSize customIconSize() const;

    std::optional<std::string> icon_;
    QPointer<QWidget> customIcon_;
    QString label_;
    Color color_;
};

}  // namespace vantry
