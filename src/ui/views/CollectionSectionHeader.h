#pragma once

#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>

namespace vantry {

// The header of a titled section of the collection browser: the title in the
// headline style and the label colour, the subtitle under it (2 apart) in the
// subheadline style and "ink-muted", taking the lines its width needs,
// padded 4 above, 2 below and 24 at the sides, on the bar backdrop (the solid ground it stands on, since no blur is
// drawn here), so items scrolling beneath it are hidden. Read as a heading.
class CollectionSectionHeader : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    CollectionSectionHeader(const QString& title, const std::optional<QString>& subtitle, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const std::optional<QString>& subtitle() const { return subtitle_; }

    // The header's height, `width` wide, with or without a subtitle.
    static double heightFor(const std::optional<QString>& subtitle, double width, const ViewEnvironment& environment);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }
    QString accessibleLabel() const override;

    static constexpr int kPaddingTop = 4;
    static constexpr int kPaddingBottom = 2;
    static constexpr int kPaddingX = 24;
    static constexpr int kSpacing = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    std::optional<QString> subtitle_;
};

}  // namespace vantry
