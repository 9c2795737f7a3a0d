#pragma once

#include "ui/views/CardSurface.h"

#include <QIcon>

#include <functional>
#include <vector>

class QAbstractButton;

namespace vantry {

class KitText;

// The About card: the app's icon (96 × 96 with the card shadow), "Vantry"
// (title, bold, "ink-label"), the version line and the rights notice
// (body, "ink-muted", wrapping centred), 12 apart, padded 44 by 40, 380
// wide, on a card surface of radius 26. A small close button ("xmark" on a
// "surface-fill" disc at 0.7, 26 across, 12 in from the top left corner,
// read as "Close About") and Escape from anywhere in the window call
// `dismiss`. Everything shown is read when the card is made.
class AboutView : public CardSurface {
    Q_OBJECT
public:
    explicit AboutView(std::function<void()> dismiss, QWidget* parent = nullptr);

    QAbstractButton* closeButton() const { return close_; }
    KitText* versionText() const { return version_; }
    KitText* rightsText() const { return rights_; }
    const QIcon& icon() const { return icon_; }
    QRect iconRect() const;

    // The running app's icon; else the "Vantry" image asset; else the
    // desktop's generic application icon; else an empty icon.
    static QIcon appIcon();
    // The "Vantry" image asset with its pictures at `sides` drawn ahead off
    // the main thread (ui/views/PreparedIcon.h); appIcon() when the asset is missing.
    static QIcon preparedAppIcon(std::vector<int> sides);

    static constexpr int kWidth = 380;
    static constexpr int kPaddingX = 44;
    static constexpr int kPaddingY = 40;
    static constexpr int kIconSide = 96;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> dismiss_;
    QIcon icon_;
    QWidget* iconSlot_;
    QAbstractButton* close_;
    KitText* version_;
    KitText* rights_;
};

}  // namespace vantry
