#pragma once

#include "ui/Color.h"
#include "ui/TextStyle.h"
#include "ui/views/KitTextButton.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace vantry {

class AppServices;

// A text button on a filled capsule (or on nothing, when `fill` is absent),
// in the button style of the apps pages: a capsule wash, shrinking on
// press. The pills of the apps pages ("Review 2 apps", "Empty Trash",
// "Update", "Done") and their plain text buttons ("Deselect all").
class CapsuleTextButton : public KitTextButton {
    Q_OBJECT
public:
    CapsuleTextButton(const QString& caption, const FontSpec& font, QSize padding, std::optional<Color> fill,
                      const Color& ink, std::function<void()> action, QWidget* parent = nullptr);

    void setFill(std::optional<Color> fill);
    const std::optional<Color>& fill() const { return fill_; }
    Color captionColor() const override { return ink_; }

protected:
    void paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) override;

private:
    std::optional<Color> fill_;
    Color ink_;
};

namespace AppsPageParts {

QHBoxLayout* row(QWidget* owner, int spacing, QMargins margins = {});
QVBoxLayout* column(QWidget* owner, int spacing, QMargins margins = {});
// A scroll view holding one line in the callout font and "ink-muted",
// padded 8 above and below, 24 left and right and 8 on top.
QWidget* messageView(const QString& text);
// The app's services as the widget's environment has them (none in previews).
AppServices* services(const QWidget* widget);

}  // namespace AppsPageParts

}  // namespace vantry
