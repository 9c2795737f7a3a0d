#pragma once

#include "ui/TextStyle.h"
#include "ui/ViewEnvironment.h"

#include <QFont>

namespace vantry {

// The fonts every digest view sets its text in, as the kit's font
// descriptions (the kit makes and caches the fonts).
namespace DocketFont {

inline constexpr FontSpec lede{13, FontWeight::regular};
inline constexpr FontSpec ledeEmphasis{13, FontWeight::semibold};
inline constexpr FontSpec note{11.5, FontWeight::regular};
inline constexpr FontSpec noteWarning{11.5, FontWeight::medium};
inline constexpr FontSpec body{13, FontWeight::regular};
inline constexpr FontSpec greeting{15, FontWeight::regular};
inline constexpr FontSpec stamp{11, FontWeight::regular, FontDesign::monospaced};
inline constexpr FontSpec verb{12.5, FontWeight::semibold};
inline constexpr FontSpec verbReporting{12.5, FontWeight::medium};
inline constexpr FontSpec railCount{11, FontWeight::regular, FontDesign::monospaced, true};

// The font at the user's text size, with a letter spacing in pixels.
QFont font(const FontSpec& face, const ViewEnvironment& environment, double tracking = 0);

}  // namespace DocketFont

}  // namespace vantry
