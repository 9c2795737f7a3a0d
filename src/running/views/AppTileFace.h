#pragma once

#include "running/AppTile.h"
#include "ui/TextStyle.h"

#include <QWidget>

namespace vantry {

class AppTileInstrument;
class AppTileNano;
class KitText;

// A tile's size and whether the card is drawn in the strip's banner form.
struct AppTileLayout {
    AppTileSize size = AppTileSize::half;
    bool banner = false;
    friend bool operator==(const AppTileLayout&, const AppTileLayout&) = default;
};

// The front of a tile, from the words the composer made. A double or single
// tile shows a header (the name, and on a double tile its condition's
// symbol and sentence, amber when the app runs without the user) clearing
// the artwork in the top-leading corner, and at the bottom its chart, its
// reading (both readings side by side on a double tile) and, on a double
// tile, what closing the app gives. A half tile shows the name over the
// memory it holds beside a nano chart. A banner shows the short sentence
// without a symbol, a nano chart and no payoff. Pure: rebuilt with the tile,
// unless the new tile draws alike.
class AppTileFace : public QWidget {
    Q_OBJECT
public:
    AppTileFace(AppTile tile, AppTileLayout layout, QWidget* parent = nullptr);

    const AppTile& tile() const { return tile_; }
    // Whether two tiles draw the same face: equal in every field it reads.
    static bool drawsAlike(const AppTile& a, const AppTile& b);
    // Keeps `tile` when it draws alike, and says so; otherwise the face
    // stays as it was and wants building anew.
    bool keep(const AppTile& tile);
    const AppTileLayout& layout() const { return layout_; }
    bool isCompact() const { return tile_.size == AppTileSize::half; }
    KitText* nameText() const { return name_; }
    // The sentence line's text, absent when the face has none.
    KitText* sentenceText() const { return sentence_; }
    QWidget* sentenceSymbol() const { return symbol_; }
    KitText* payoffText() const { return payoff_; }
    QList<KitText*> readingValues() const { return values_; }
    QList<KitText*> readingCaptions() const { return captions_; }
    AppTileInstrument* instrument() const { return instrument_; }
    AppTileNano* nano() const { return nano_; }
    // The header's least height and leading inset for the layout.
    static int headerHeight(const AppTileLayout& layout);
    static int headerInset(const AppTileLayout& layout);
    // The app's name on the tile, on either side.
    static FontSpec nameFont(const AppTileLayout& layout);
    // The symbol of a condition ("hourglass", "moon.fill"...).
    static const char* conditionSymbol(AppCondition::Kind kind);

private:
    void buildFull();
    void buildCompact();
    QWidget* readingRow(const AppTileReading& reading, bool sideBySide);

    AppTile tile_;
    AppTileLayout layout_;
    KitText* name_ = nullptr;
    KitText* sentence_ = nullptr;
    QWidget* symbol_ = nullptr;
    KitText* payoff_ = nullptr;
    QList<KitText*> values_;
    QList<KitText*> captions_;
    AppTileInstrument* instrument_ = nullptr;
    AppTileNano* nano_ = nullptr;
};

}  // namespace vantry
