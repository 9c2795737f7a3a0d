#pragma once

#include "model/DiskCategoryID.h"
#include "ui/views/SystemArtwork.h"

#include <QWidget>

#include <optional>
#include <string_view>

namespace vantry {

// The picture of a disk category beside its title, `size` pixels square,
// from the desktop's artwork: the category's own app where one stands for
// it, else the icon theme's picture of the place, else the folder icon; a
// one-colour drawing is inked in the brand accent. Decoration only: the row
// around it names it.
class DiskCategoryIcon : public QWidget {
    Q_OBJECT
public:
    DiskCategoryIcon(DiskCategoryID category, double size, QWidget* parent = nullptr);

    DiskCategoryID category() const { return category_; }

    // The artwork that stands for the category by its meaning: an app or
    // place path (read through the system root), a content type or a named
    // image.
    static SystemArtwork::Source source(DiskCategoryID category);
    // The icon theme's name for the place on this desktop.
    static std::string_view themeName(DiskCategoryID category);
    // What is drawn: the source's picture when it is an app that is there,
    // else the theme's, else the folder icon; never null.
    static QIcon image(DiskCategoryID category);

    QSize sizeHint() const override;

    // Drawn at this opacity by its own paint (a faded row's icon), so it
    // needs no graphics effect inside its list's.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiskCategoryID category_;
    double size_;
    double opacity_ = 1;
};

}  // namespace vantry
