#pragma once

#include "files/CleanFileKind.h"
#include "removal/CleanTarget.h"
#include "ui/views/SystemArtwork.h"

#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

// The pictures that stand for clean targets, groups and file kinds: the
// icon of a place, an app or a content type the user already knows. A
// place is taken only when something is there (the macOS-shaped path first,
// then its Linux counterparts); an app that this desktop does not have gives
// way to the theme's icon of the same kind of program. Main thread (existence
// checks are a stat each, only when a source is chosen).
namespace CleanTargetArtwork {

SystemArtwork::Source source(CleanTarget target);
SystemArtwork::Source source(CleanGroup group);
// The content type (a MIME name) whose icon stands for a kind of file.
std::string contentType(CleanFileKind kind);

// The picture at its own size: the source's, else the fallback type's icon
// (the generic content icon for a section with a kind, else the folder).
QIcon targetImage(CleanTarget target);
QIcon sectionImage(CleanTarget target, std::optional<CleanFileKind> kind);
QIcon groupImage(CleanGroup group);

}  // namespace CleanTargetArtwork

// A square picture drawn stretched at its edge, hidden from assistive
// technology: the icon of a target, a review section or a group.
class CleanArtworkIcon : public QWidget {
    Q_OBJECT
public:
    CleanArtworkIcon(QIcon icon, double size, QWidget* parent = nullptr);
    static CleanArtworkIcon* forTarget(CleanTarget target, double size);
    static CleanArtworkIcon* forSection(CleanTarget target, std::optional<CleanFileKind> kind, double size);
    static CleanArtworkIcon* forGroup(CleanGroup group, double size);

    const QIcon& icon() const { return icon_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    double size_;
};

}  // namespace vantry
