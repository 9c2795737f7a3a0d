#pragma once

#include <QProxyStyle>

namespace vantry {

// The app's style: the desktop's own, except that the few standard icons a
// widget asks for while it is being made (a menu bar's overflow arrow, a
// search field's clear button) are read from their image files only when
// first drawn. Reading the first image file loads every image format plugin
// the system has, which would otherwise happen before the first frame for
// icons that frame never shows. And a disabled text (a menu's Back with no
// history) is drawn once, in the disabled ink: the etched copy beneath it in
// the palette's light colour showed as a second text on a dark menu. Main
// thread only.
class LaterStandardIcons : public QProxyStyle {
    Q_OBJECT
public:
    LaterStandardIcons() = default;

    // Whether `icon` is one this style reads late.
    static bool readsLate(StandardPixmap icon);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
};

}  // namespace vantry
