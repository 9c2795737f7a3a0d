#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace vantry {

class KitText;

// One line of a settings card: the title (headline, label ink) over an
// optional one-sentence subtitle (callout, "ink-muted", wrapping, 2 pixels
// below), then the control. A control that keeps its size sits at the
// trailing edge at least 36 pixels from the texts; one that fills stretches
// over the rest of the row from exactly 36 pixels after the texts. Padded 16
// at the sides and 12 above and below. Texts are plain text.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* accessory, bool accessoryFills = false,
                QWidget* parent = nullptr);

    KitText* titleText() const { return title_; }
    KitText* subtitleText() const { return subtitle_; }
    QWidget* accessory() const { return accessory_; }
    // Puts another control in the accessory's place.
    void setAccessory(QWidget* accessory);

    static constexpr int kSpacing = 12;
    static constexpr int kHorizontalPadding = 16;
    static constexpr int kVerticalPadding = 12;

private:
    KitText* title_;
    KitText* subtitle_ = nullptr;
    QWidget* accessory_;
    QHBoxLayout* row_;
    bool fills_;
};

}  // namespace vantry
