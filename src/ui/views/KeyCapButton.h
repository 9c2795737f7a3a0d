#pragma once

#include "ui/views/VantryButton.h"

#include <optional>

namespace vantry {

// A capsule button whose label is its title followed by up to two key caps
// naming its shortcut (the caller attaches the shortcut itself): title 13
// (semibold when prominent), 9 apart from the caps, padded 14 at the sides,
// 34 high. Prominent: the primary pill in "brand-2" with a white title and
// caps on the tint; otherwise a "surface-card" capsule with a "hairline"
// rim and an "ink-label" title. Disabled, the title turns "ink-muted" (a
// prominent pill is still drawn, told it is disabled, so it is flat and its
// caps take the plain look) and clicks do nothing. Read by its title; the
// caps are not read.
class KeyCapButton : public VantryButton {
    Q_OBJECT
public:
    KeyCapButton(const QString& title, std::optional<QString> key, std::optional<QString> altKey, bool prominent,
                 QWidget* parent = nullptr);

    bool prominent() const { return prominent_; }
    const std::optional<QString>& key() const { return key_; }
    const std::optional<QString>& altKey() const { return altKey_; }

    QSize sizeHint() const override;

    static constexpr int kHeight = 34;
    static constexpr int kPaddingX = 14;
    static constexpr int kSpacing = 9;

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    QFont titleFont() const;
    std::vector<QString> caps() const;

    std::optional<QString> key_;
    std::optional<QString> altKey_;
    bool prominent_;
};

}  // namespace vantry
