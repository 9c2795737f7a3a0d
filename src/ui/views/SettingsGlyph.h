#pragma once

#include "ui/Color.h"

#include <QWidget>

#include <string>

namespace vantry {

// The coloured square a settings list label starts with: a rounded square
// (continuous corners of `corner`) filled with a gradient of `tint` (lighter
// at the top), and the symbol centred on it in white at 0.52 × `size`,
// semibold. Hidden from assistive technology: the label carries the meaning.
class SettingsGlyph : public QWidget {
    Q_OBJECT
public:
    SettingsGlyph(std::string icon, const Color& tint, double size, double corner, QWidget* parent = nullptr);

    static double symbolSize(double size) { return size * 0.52; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string icon_;
    Color tint_;
    double size_;
    double corner_;
};

}  // namespace vantry
