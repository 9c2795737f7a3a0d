#include "ui/views/KitFonts.h"

#include <QApplication>

#include <algorithm>

namespace vantry {

namespace {

const QString kFigures = QStringLiteral("DejaVu Sans");
const QString kMonospaced = QStringLiteral("DejaVu Sans Mono");

}  // namespace

QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
        case FontWeight::ultraLight: return QFont::ExtraLight;
        case FontWeight::thin: return QFont::Thin;
        case FontWeight::light: return QFont::Light;
        case FontWeight::regular: return QFont::Normal;
        case FontWeight::medium: return QFont::Medium;
        case FontWeight::semibold: return QFont::DemiBold;
        case FontWeight::bold: return QFont::Bold;
        case FontWeight::heavy: return QFont::ExtraBold;
        case FontWeight::black: return QFont::Black;
    }
    return QFont::Normal;
}

QFont kitFont(const FontSpec& spec) {
    QFont font = QApplication::font();
    if (spec.design == FontDesign::monospaced) {
        font.setFamilies({kMonospaced, QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    } else if (spec.tabularDigits) {
        font.setFamilies({kFigures, font.family()});
    }
    font.setPixelSize(std::max(1, static_cast<int>(spec.pixelSize + 0.5)));
    font.setWeight(qtWeight(spec.weight));
    return font;
}

QFont kitFont(TextStyle style, const ViewEnvironment& environment) {
    FontSpec spec = styleFont(style);
    spec.pixelSize *= environment.textScale;
    return kitFont(spec);
}

QFont kitFont(TextStyle style, FontWeight weight, const ViewEnvironment& environment) {
    FontSpec spec = styleFont(style, weight);
    spec.pixelSize *= environment.textScale;
    return kitFont(spec);
}

QFont scaledFont(double pixelSize, FontWeight weight, FontDesign design, const ViewEnvironment& environment) {
    return kitFont(FontSpec{scaledPixelSize(pixelSize, environment.textScale), weight, design});
}

}  // namespace vantry
