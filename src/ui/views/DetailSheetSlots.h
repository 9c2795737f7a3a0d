#pragma once

#include "ui/views/AccessibleControl.h"
#include "ui/views/CardSurface.h"
#include "ui/views/DetailSheetHeading.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vantry {

class KitText;

// The building blocks of a detail sheet's body, each filling the width. Texts
// that wrap take every line they need. Values are handed in; no slot keeps
// state or calls a service.

// The card under a section's content: the content padded 16 on a continuous
// rounded rectangle of radius 12 whose fill stands off the ground it lies on
// ("surface-card" by the card-fill rule), and which is the ground of what it
// holds, so a card in a card steps away again.
class DetailSheetGroupCard : public CardSurface {
    Q_OBJECT
public:
    explicit DetailSheetGroupCard(QWidget* content, QWidget* parent = nullptr);
    static constexpr int kPadding = 16;
    static constexpr double kCornerRadius = 12;
};

// A heading line with the heading style's font and header trait, 32 short of
// the trailing edge, not followed by a card.
class DetailSheetEyebrow : public DetailSheetHeading {
    Q_OBJECT
public:
    explicit DetailSheetEyebrow(const QString& text, QWidget* parent = nullptr);
    static constexpr int kTrailingInset = 32;
};

// The top of a sheet: the eyebrow when there is one (10 above the rest), then
// the icon at its own size beside the content (14 apart, top-aligned).
class DetailSheetHeader : public QWidget {
    Q_OBJECT
public:
    DetailSheetHeader(const std::optional<QString>& eyebrow, QWidget* icon, QWidget* content,
                      QWidget* parent = nullptr);
    DetailSheetEyebrow* eyebrow() const { return eyebrow_; }

private:
    DetailSheetEyebrow* eyebrow_ = nullptr;
};

// The sheet's title (24, semibold, tracking −0.36) over an optional detail
// (15, "ink-body"), 6 apart; read as one element.
class DetailSheetHero : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DetailSheetHero(const QString& title, const std::optional<QString>& detail, QWidget* parent = nullptr);
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

private:
    QString title_;
    std::optional<QString> detail_;
};

// A lead paragraph: 20, semibold, tracking −0.2, 16 above and below.
class DetailSheetLede : public QWidget {
    Q_OBJECT
public:
    explicit DetailSheetLede(const QString& text, QWidget* parent = nullptr);
};

// A heading over its content on a group card 7 below it, 20 below what
// comes before.
class DetailSheetSection : public QWidget {
    Q_OBJECT
public:
    DetailSheetSection(const QString& label, QWidget* content, QWidget* parent = nullptr);
    DetailSheetHeading* heading() const { return heading_; }
    DetailSheetGroupCard* card() const { return card_; }

    static constexpr int kTopPadding = 20;
    static constexpr int kSpacing = 7;

private:
    DetailSheetHeading* heading_;
    DetailSheetGroupCard* card_;
};

// A section holding one wrapped text (15, "ink-body").
class DetailSheetNote : public DetailSheetSection {
    Q_OBJECT
public:
    DetailSheetNote(const QString& label, const QString& text, QWidget* parent = nullptr);
};

// One labelled row of a fact list: the label (12, "ink-muted") wrapping in a
// column exactly 118 wide, the value (14) and the detail 16 to its right, 14
// above and below, under a hairline across the top.
class DetailSheetFact : public QWidget {
    Q_OBJECT
public:
    DetailSheetFact(const QString& label, const QString& text, QWidget* detail, QWidget* parent = nullptr);
    static constexpr int kLabelWidth = 118;
    static constexpr int kSpacing = 16;
};

// What the sheet is about: the app's 34-point icon (when given a path), the
// title (13, semibold) over an optional detail (11, "ink-body"), and a
// control pill when there is both an action label and an action, read as
// "<label>, <title>".
class DetailSheetSubject : public QWidget {
    Q_OBJECT
public:
    DetailSheetSubject(const QString& title, const std::optional<QString>& detail,
                       const std::optional<QString>& iconPath, const std::optional<QString>& actionLabel,
                       std::function<void()> action, QWidget* parent = nullptr);
    static constexpr int kIconSide = 34;
};

// A chevron link (13, semibold) 10 below what comes before.
class DetailSheetLink : public QWidget {
    Q_OBJECT
public:
    DetailSheetLink(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
};

// Where the figures came from: caption, "ink-muted", 16 below the rest; read
// as "Readings taken: " and the text.
class DetailSheetProvenance : public QWidget {
    Q_OBJECT
public:
    explicit DetailSheetProvenance(const QString& text, QWidget* parent = nullptr);
    KitText* text() const { return text_; }

private:
    KitText* text_;
};

}  // namespace vantry
