#pragma once

#include "checkup/CheckupReport.h"
#include "ui/views/SystemArtwork.h"

#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class KitText;

// The icon of a checkup result, `size` square: the picture of what the
// check is about where this computer has it, else its category's picture
// from the icon theme, else the generic folder. The firewall check always
// shows its symbol on an orange tile. Rasters come from the kit's cache, one
// per source and edge. Decoration only.
class CheckupArtwork : public QWidget {
    Q_OBJECT
public:
    CheckupArtwork(const CheckResult& result, double size, QWidget* parent = nullptr);

    // The check's own picture, by id; none for most checks.
    static std::optional<SystemArtwork::Source> checkSource(const std::string& id);
    // The category's picture: a name of the icon theme.
    static SystemArtwork::Source categorySource(CheckCategory category);
    // What is drawn for a result at an edge.
    static QIcon image(const CheckResult& result, double size);

    double size() const { return size_; }
    static constexpr double kSmallestRaster = 48;
    const QIcon& shown() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    QIcon image_;
};

// The small heading over a group of the Checkup page: the title (13,
// semibold, tracking 0.13, "ink-body") and, when given, a note after it (11,
// monospaced, "ink-muted"), on one baseline, padded 6 at the sides and 2
// below.
class CheckupGroupLabel : public QWidget {
    Q_OBJECT
public:
    CheckupGroupLabel(const QString& title, const std::optional<QString>& note, QWidget* parent = nullptr);
    KitText* title() const { return title_; }
    KitText* note() const { return note_; }

private:
    KitText* title_;
    KitText* note_ = nullptr;
};

}  // namespace vantry
