#pragma once

#include "apps/UninstallRun.h"
#include "apps/UninstallSelection.h"
#include "ui/CheckState.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantry {

class Checkbox;
class FileTreeRow;
class KitText;
class LinkButton;
class TrailingMetrics;
class CapsuleTextButton;

// The card chrome of the uninstall views: radius 18, "surface-card", a
// hairline inside the edge. Children sit in `body()`, clipped by nothing
// (the rows stay inside the radius by their own insets).
class UninstallCard : public QWidget {
    Q_OBJECT
public:
    explicit UninstallCard(QWidget* parent = nullptr);
    QLayout* body() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The chip at the end of an app row: "Nothing left behind" (or "Nothing
// kept back" for an app already gone), or "Keeping <n> files (<size>)" with
// a Review button that opens the app's card.
class LeftBehindChip : public QWidget {
    Q_OBJECT
public:
    LeftBehindChip(UninstallSelection::Kept held, bool departed, OwnerKeeps ownerKeeps, std::function<void()> review,
                   QWidget* parent = nullptr);
    KitText* text() const { return text_; }
    CapsuleTextButton* reviewButton() const { return review_; }

private:
    KitText* text_ = nullptr;
    CapsuleTextButton* review_ = nullptr;
};

// One app of the review, 54 high: checkbox, icon, name over the counts
// line ("Looking for related files…" while its files are sought), the
// left-behind chip (a spinner while sought) and the bytes it frees with a
// disclosure chevron when something was found. A click anywhere opens or
// closes the card; read as a button "<name>, <size>" whose value is
// Scanning, Expanded or Collapsed, with the action Select; whether it is
// ticked (or partly) and open are its states, as a screen reader reads them.
class UninstallAppRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Figures {
        UninstallApp app;
        CheckState state = CheckState::off;
        int removing = 0;
        int found = 0;
        std::int64_t bytes = 0;
        UninstallSelection::Kept held;
        std::string detail;
        bool expanded = false;
        bool scanning = false;

        friend bool operator==(const Figures&, const Figures&) = default;
    };
    UninstallAppRow(Figures figures, std::function<void()> toggle, std::function<void()> expand,
                    QWidget* parent = nullptr);

    const Figures& figures() const { return figures_; }
    Checkbox* checkbox() const { return checkbox_; }
    KitText* detailText() const { return detail_; }
    LeftBehindChip* chip() const { return chip_; }
    TrailingMetrics* metrics() const { return metrics_; }
    static constexpr int kHeight = 54;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QAccessible::State accessibleState(QAccessible::State state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Figures figures_;
    std::function<void()> toggle_;
    std::function<void()> expand_;
    Checkbox* checkbox_ = nullptr;
    KitText* detail_ = nullptr;
    LeftBehindChip* chip_ = nullptr;
    TrailingMetrics* metrics_ = nullptr;
};

// Show in Files and Copy Path of a tree row, through the disk service of
// `context`'s environment when they run (nothing without one).
std::function<void(const std::string&)> revealThroughDisk(QWidget* context);
std::function<void(const std::string&)> copyThroughDisk(QWidget* context);

// One leftover in an app's tree: a file tree row with its category, why it
// is tied to the app, its size and an "admin" badge when only the helper
// removes it; locked with `lockedHelp` when it cannot be chosen. Show in
// Files and Copy Path go to the disk service of the environment.
FileTreeRow* makeReviewFileRow(const UninstallItem& item, bool selected, std::optional<QString> lockedHelp,
                               std::function<void()> toggle, QWidget* context);

// One package an app's removal takes, in the app's tree: a tick that stays
// on (apt-get removes it with the app), the package glyph, its name over why
// it goes, and its size as apt frees it (none where dpkg states none). Read
// as "<package>, <size>", its value why it goes.
class PackagePlanRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    PackagePlanRow(std::string package, std::string why, std::optional<std::int64_t> bytes, QWidget* parent = nullptr);

    const std::string& package() const { return package_; }
    TrailingMetrics* metrics() const { return metrics_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;

private:
    std::string package_;
    std::string why_;
    std::optional<std::int64_t> bytes_;
    TrailingMetrics* metrics_ = nullptr;
};

// One app of a running or finished uninstall: the stage glyph, icon, name
// (a 200-wide column), the stage's line, Show in Files and Try Again for a
// failed app (each only when given), and the app's bytes. Read as
// "<name>, <state>".
class UninstallStageRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    UninstallStageRow(UninstallApp app, UninstallStage stage, std::int64_t bytes, std::function<void()> retry,
                      std::function<void()> reveal, QWidget* parent = nullptr);

    const UninstallStage& stage() const { return stage_; }
    CapsuleTextButton* retryButton() const { return retry_; }
    CapsuleTextButton* revealButton() const { return reveal_; }
    KitText* message() const { return message_; }
    // What the tool printed, under "Details" (folded until pressed); none
    // when the ending has nothing printed to show.
    LinkButton* detailsButton() const { return detailsButton_; }
    KitText* details() const { return details_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    bool exposesChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UninstallApp app_;
    UninstallStage stage_;
    KitText* message_ = nullptr;
    CapsuleTextButton* retry_ = nullptr;
    CapsuleTextButton* reveal_ = nullptr;
    LinkButton* detailsButton_ = nullptr;
    KitText* details_ = nullptr;
};

// An app's icon for the uninstall views (the remembered one once it is gone).
QWidget* uninstallAppIcon(const std::string& bundlePath, double size);

}  // namespace vantry
