#pragma once

#include "disk/QuickLookWording.h"
#include "files/FileCandidate.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/VantryButton.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class KeyCapButton;
class KitText;
class PrimaryPillButton;

// A round Previous or Next button: the symbol in a 34-point circle, its key
// cap under it while the pointer is over an enabled arrow, grown to 1.12
// while its move has just happened (not under Reduce Motion).
class NavArrow : public VantryButton {
    Q_OBJECT
public:
    NavArrow(std::string symbol, QString key, QString label, QWidget* parent = nullptr);
    void setFlashing(bool flashing);
    bool flashing() const { return flashing_; }
    // Whether the key cap shows now.
    bool showsKey() const { return isHovering() && isEnabled(); }
    QSize sizeHint() const override { return {kCircle + 12, kCircle + 5 + 22}; }

    static constexpr int kCircle = 34;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    QString key_;
    bool flashing_ = false;
};

// The current file's icon, name, meta line with its last-opened phrase, and
// on the right the "Elsewhere" note; read as one element.
class DiskQuickLookHeader : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit DiskQuickLookHeader(QWidget* parent = nullptr);
    void setFile(const std::optional<FileCandidate>& file, std::optional<QuickLookElsewhere> elsewhere);

    KitText* nameText() const { return name_; }
    KitText* metaText() const { return meta_; }
    KitText* phraseText() const { return phrase_; }
    KitText* elsewhereText() const { return elsewhereNote_; }
    QWidget* elsewhereColumn() const { return elsewhere_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<FileCandidate> file_;
    KitText* name_;
    KitText* meta_;
    KitText* phrase_;
    QWidget* elsewhere_;
    KitText* elsewhereNote_;
};

// A 4-point bar in "brand-2": how far through the walk the current file is.
class QuickLookProgressBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit QuickLookProgressBar(QWidget* parent = nullptr);
    void setPosition(std::int64_t position, std::int64_t count);
    double fraction() const;
    QSize sizeHint() const override { return {200, 4}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t position_ = 0;
    std::int64_t count_ = 0;
};

// "<n> of <count>" (absent without a position) and the Space ▸ Close legend.
class QuickLookStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit QuickLookStatusLine(QWidget* parent = nullptr);
    void setPosition(std::optional<std::int64_t> position, std::int64_t count);
    KitText* positionText() const { return position_; }

private:
    KitText* position_;
};

// Show in Files (Ctrl+R) and Open (Ctrl+O), then the Review pill while
// anything is picked. The caps are legends; the modal handles the keys.
class QuickLookUtilityBar : public QWidget {
    Q_OBJECT
public:
    QuickLookUtilityBar(std::function<void()> onReveal, std::function<void()> onOpen, std::function<void()> onReview,
                        QWidget* parent = nullptr);
    void setSelectedCount(std::int64_t count);
    KeyCapButton* revealButton() const { return reveal_; }
    KeyCapButton* openButton() const { return open_; }
    PrimaryPillButton* reviewButton() const { return review_; }

private:
    std::function<void()> onReview_;
    KeyCapButton* reveal_;
    KeyCapButton* open_;
    PrimaryPillButton* review_ = nullptr;
    std::int64_t count_ = -1;
};

// The round "xmark" button that ends the walk: "Close Quick Look".
class QuickLookCloseButton : public VantryButton {
    Q_OBJECT
public:
    explicit QuickLookCloseButton(std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override;
};

}  // namespace vantry
