#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

// A small capsule tag: an optional symbol (caption size), 4 pixels, then the
// text (caption, medium), both in `fg`, padded 8 by 2 on a capsule of `bg`.
// Assistive technology reads the text alone.
class MiniChip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    MiniChip(const QString& content, std::optional<std::string> symbol, const Color& fg, const Color& bg,
             QWidget* parent = nullptr);

    const QString& content() const { return content_; }
    const std::optional<std::string>& symbol() const { return symbol_; }
    // The symbol's side in this environment (the caption's size).
    double symbolSide() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return content_; }

    static constexpr int kPaddingX = 8;
    static constexpr int kPaddingY = 2;
    static constexpr int kSpacing = 4;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString content_;
    std::optional<std::string> symbol_;
    Color fg_;
    Color bg_;
};

}  // namespace vantry
