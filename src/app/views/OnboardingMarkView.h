#pragma once

#include "app/OnboardingModel.h"

#include <QIcon>
#include <QWidget>

#include <functional>

namespace vantry {

// The picture heading an onboarding page, `size` pixels square: a file's
// icon from the desktop (looked up once per path through the shared icon
// cache, keyed by the plain path), the app's own icon (a dashed app tile
// in "ink-muted" on "surface-fill" when the app has none), or a symbol on a
// "brand-2" tile at 0.12. Images are fitted inside the square, never
// stretched beyond it.
class OnboardingMarkView : public QWidget {
    Q_OBJECT
public:
    OnboardingMarkView(OnboardingMark mark, double size, QWidget* parent = nullptr);

    const OnboardingMark& mark() const { return mark_; }
    // The image drawn now; null when a tile is drawn instead.
    QIcon image() const { return image_; }

    // The icon of a path: the shared cache's, else `workspace`'s, then kept there.
    static QIcon fileIcon(const std::string& path, const std::function<QIcon(const std::string&)>& workspace);
    // The desktop's icon provider (the startup disk's icon for "/").
    static QIcon workspaceIcon(const std::string& path);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnboardingMark mark_;
    double size_;
    QIcon image_;
};

}  // namespace vantry
