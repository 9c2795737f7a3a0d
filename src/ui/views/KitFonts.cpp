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

QFont kitFont(const FontSpec& face) {
    QFont font = QApplication::font();
    if (face.design == FontDesign::monospaced) {
        font.setFamilies({kMonospaced, QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    } else if (face.tabularDigits) {
        font.setFamilies({kFigures, font.family()});
    }
    font.setPixelSize(std::max(1, static_cast<int>(face.pixelSize + 0.5)));
    font.setWeight(qtWeight(face.weight));
    return font;
}

QFont kitFont(TextStyle style, const ViewEnvironment& environment) {
    FontSpec face = styleFont(style);
    face.pixelSize *= environment.textScale;
    return kitFont(face);
}

QFont kitFont(TextStyle style, FontWeight weight, const ViewEnvironment& environment) {
    FontSpec face = styleFont(style, weight);
    face.pixelSize *= environment.textScale;
    return kitFont(face);
}

QFont scaledFont(double pixelSize, FontWeight weight, FontDesign design, const ViewEnvironment& environment) {
    return kitFont(FontSpec{scaledPixelSize(pixelSize, environment.textScale), weight, design});
}

}  // namespace vantry
