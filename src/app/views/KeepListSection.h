#pragma once

#include "ui/views/AccessibleControl.h"
#include "ui/views/SettingsGroup.h"

#include <QPointer>
#include <QStringList>

#include <map>

class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class CleanServicing;
class KitText;

// One kept path: a "hand.raised" tile, the short name (last two parts,
// middle cut when long) over the whole path (11-pixel monospaced, "ink-muted",
// cut at its head so its end stays), and "Offer Again" (teal, bordered),
// which hands the path back to the clean service. One element for
// assistive technology, "Never cleaned: " and the short name, with the
// button inside it.
class KeepListRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    KeepListRow(const QString& path, std::function<void()> offerAgain, QWidget* parent = nullptr);

    KitText* shortName() const { return shortName_; }
    KitText* fullPath() const { return fullPath_; }
    QAbstractButton* offerAgainButton() const { return offerAgain_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override;
    bool exposesChildren() const override { return true; }

private:
    KitText* shortName_;
    KitText* fullPath_;
    QAbstractButton* offerAgain_;
};

// "Never clean these": the heading row, then one row per path of the clean
// service's keep list in ascending byte order, each under a hairline; with
// no path, or no clean service in the environment, one hairline and "You
// haven't told Vantry to skip anything yet.". Follows the keep list while
// it is shown; a row's Offer Again closes the list over it with the short
// spring (at once under Reduce Motion).
class KeepListSection : public SettingsGroup {
    Q_OBJECT
public:
    explicit KeepListSection(QWidget* parent = nullptr);

    QStringList shownPaths() const;
    KeepListRow* row(const QString& path) const;
    KitText* emptyLine() const { return empty_; }

public slots:
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    void watchService();

    CleanServicing* service_ = nullptr;
    QPointer<QObject> source_;
    QWidget* entries_;
    QVBoxLayout* entriesLayout_;
    std::map<QString, KeepListRow*> rows_;
    KitText* empty_ = nullptr;
};

}  // namespace vantry
