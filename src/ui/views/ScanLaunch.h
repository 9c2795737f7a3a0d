#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace vantry {

class DefaultActionShortcut;
class KitText;
class MotionScope;
class PrimaryPillButton;

// The heading block of a scan's launch screen: the heading (24 bold, the
// label colour) over the subheading (13, "ink-body"), 8 apart, both centred
// and wrapping. A new text fades in with the 0.25 s spring (at once under
// Reduce Motion), keyed by `motionKey` when given, else by the heading.
class ScanLaunchHeading : public QWidget {
    Q_OBJECT
public:
    ScanLaunchHeading(const QString& heading, const QString& subheading, std::optional<QString> motionKey = std::nullopt,
                      QWidget* parent = nullptr);

    void setTexts(const QString& heading, const QString& subheading, std::optional<QString> motionKey = std::nullopt);
    KitText* heading() const { return heading_; }
    KitText* subheading() const { return subheading_; }

private:
    KitText* heading_;
    KitText* subheading_;
    QString key_;
    MotionScope* fade_;
};

// The actions block of a scan's launch screen, 20 apart and centred: the
// preface (when given), the primary pill ("brand-2", white, hero size; the
// window's default action, so Return presses it) with the secondary view
// under it, then the reassurance (12, "ink-muted", centred, at most 460
// wide).
class ScanLaunchActions : public QWidget {
    Q_OBJECT
public:
    ScanLaunchActions(const QString& actionLabel, const QString& reassurance, QWidget* preface, QWidget* secondary,
                      std::function<void()> action, QWidget* parent = nullptr);

    PrimaryPillButton* button() const { return button_; }
    KitText* reassurance() const { return reassurance_; }
    QWidget* preface() const { return preface_; }
    void setActionLabel(const QString& actionLabel);
    void setReassurance(const QString& reassurance);
    // Puts a new preface in place of the old one (which is deleted); none removes it.
    void setPreface(QWidget* preface);

    static constexpr int kReassuranceWidth = 460;

private:
    PrimaryPillButton* button_;
    DefaultActionShortcut* defaultAction_;
    KitText* reassurance_;
    QWidget* preface_ = nullptr;
    QWidget* prefaceSlot_;
};

// A whole launch screen for a page with no working phase: the heading
// block, the artwork and the actions block (no preface, the secondary view
// under the button) in one centred column 24 apart between stretches of at
// least 24, padded 24 at the sides. Its texts are shown as given.
class ScanLaunch : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString heading;
        QString subheading;
        QString actionLabel;
        QString reassurance;
        std::optional<QString> headingMotionKey;
    };

    ScanLaunch(const Texts& texts, QWidget* subject, QWidget* secondary, std::function<void()> action,
               QWidget* parent = nullptr);

    void setTexts(const Texts& texts);
    ScanLaunchHeading* heading() const { return heading_; }
    ScanLaunchActions* actions() const { return actions_; }
    QWidget* subject() const { return subject_; }

    static constexpr int kSpacing = 24;
    static constexpr int kMinimumGap = 24;
    static constexpr int kSidePadding = 24;

    // The launch's column on `host`: its rows, each with its alignment,
    // between equal stretches that keep `minimumGap` above and below them.
    struct ColumnGaps {
        int sidePadding;
        int spacing;
        int minimumGap;
    };
    static void layColumn(QWidget* host, ColumnGaps gaps,
                          std::initializer_list<std::pair<QWidget*, Qt::Alignment>> rows);

private:
    ScanLaunchHeading* heading_;
    QWidget* subject_;
    ScanLaunchActions* actions_;
};

}  // namespace vantry
