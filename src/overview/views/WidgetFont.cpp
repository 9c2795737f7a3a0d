/*
 * Hands out shared fonts from one process-wide map, keyed by everything that describes them. The
 * named fonts are thin wrappers: each asks custom for its font on first use and then keeps the
 * reference in a function-local static, so later calls skip the lock and the lookup.
 */
#include "overview/views/WidgetFont.h"

#include "ui/views/KitFonts.h"

#include <map>
#include <mutex>
#include <tuple>

namespace vantry::WidgetFont {

namespace {

using Key = std::tuple<double, int, int, bool, double>;

}  // namespace

// The reference stays usable after the lock is released because entries are neither removed nor
// altered once they are in the map.
const QFont& custom(const FontSpec& wanted, double tracking) {
    // Fonts live as long as the process; a map keeps references stable.
    static std::mutex lock;
    static std::map<Key, QFont> fonts;
    // Every property that changes the font belongs in this key. If one were left out, two
    // descriptions differing only in it would share whichever font was made first.
    const Key key{wanted.pixelSize, static_cast<int>(wanted.weight), static_cast<int>(wanted.design), wanted.tabularDigits,
                  tracking};
    // Covers the search and the insertion together, so two threads asking for the same new font
    // cannot both build it.
    std::lock_guard guard(lock);
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        QFont font = kitFont(wanted);
        // Absolute spacing is a fixed amount added after each letter, not a percentage; negative
        // values draw the letters closer. With zero the font keeps its default spacing.
        if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        found = fonts.emplace(key, font).first;
    }
    return found->second;
}

namespace {

constexpr FontSpec face(double size, FontWeight weight = FontWeight::regular) { return {size, weight}; }
constexpr FontSpec tabular(double size, FontWeight weight = FontWeight::regular) {
    return {size, weight, FontDesign::standard, true};
}
constexpr FontSpec monospaced(double size) { return {size, FontWeight::regular, FontDesign::monospaced, true}; }

}  // namespace

const QFont& cardTitle() { static const QFont& f = custom(face(20, FontWeight::semibold)); return f; }
const QFont& lead() { static const QFont& f = custom(face(15)); return f; }
const QFont& title() { static const QFont& f = custom(face(17, FontWeight::semibold)); return f; }
const QFont& note() { static const QFont& f = custom(face(14)); return f; }
const QFont& figure() { static const QFont& f = custom(tabular(40, FontWeight::semibold), -0.88); return f; }
const QFont& figureUnit() { static const QFont& f = custom(face(17, FontWeight::medium)); return f; }
const QFont& footName() { static const QFont& f = custom(face(13)); return f; }
const QFont& caption() { static const QFont& f = custom(face(12)); return f; }
const QFont& statValue() { static const QFont& f = custom(tabular(17, FontWeight::semibold)); return f; }
const QFont& count() { static const QFont& f = custom(tabular(13)); return f; }
const QFont& bigFigure() { static const QFont& f = custom(tabular(30, FontWeight::semibold), -0.6); return f; }
// Tabular digits are part of the key, so this is a separate font from figureUnit although size and
// weight agree.
const QFont& bigFigureUnit() { static const QFont& f = custom(tabular(17, FontWeight::medium)); return f; }
const QFont& dialFigure() { static const QFont& f = custom(tabular(34, FontWeight::semibold), -0.68); return f; }
// The same description as caption, so both return the same QFont object; tag and monoCaption share
// one in the same way.
const QFont& dialCaption() { static const QFont& f = custom(face(12)); return f; }
const QFont& tag() { static const QFont& f = custom(monospaced(11)); return f; }
const QFont& mono() { static const QFont& f = custom(monospaced(12)); return f; }
const QFont& monoCaption() { static const QFont& f = custom(monospaced(11)); return f; }
const QFont& action() { static const QFont& f = custom(face(15, FontWeight::semibold)); return f; }

}  // namespace vantry::WidgetFont
