#pragma once

#include "model/DiskCategoryID.h"
#include "ui/views/SymbolGlyph.h"

#include <string_view>

namespace vantry {

// The picture of a disk category beside its title: its symbol in the brand
// accent, `size` pixels square. Decoration: the row around it names it.
class DiskCategoryIcon : public SymbolGlyph {
    Q_OBJECT
public:
    DiskCategoryIcon(DiskCategoryID category, double size, QWidget* parent = nullptr);

    DiskCategoryID category() const { return category_; }

    // The symbol each category is drawn with.
    static std::string_view symbol(DiskCategoryID category);

private:
    DiskCategoryID category_;
};

}  // namespace vantry
