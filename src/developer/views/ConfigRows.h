#pragma once

#include "base/Dates.h"
#include "model/CronJob.h"
#include "model/DotfileEntry.h"
#include "model/EnvVar.h"
#include "ui/views/HoverHighlight.h"

#include <QLabel>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;

namespace vantry {

class ConfigPageActions;
class RowMenu;


// One column of the dot-files sub-tab on its card: a header with the
// symbol, the title, the count and "SIZE", then a scrolling list of rows
// (or the empty text).
QWidget* dotfileColumn(ConfigPageActions* page, const std::string& symbol, const QString& title,
                       const std::vector<DotfileEntry>& entries, const QString& emptyText);

// A dot-file or dot-folder: its tile, name, owner and last activity, the
// "cache clearable" chip, its size from 0.01 GB and its menu. A double
// click opens its profile.
class DotfileRow : public HoverHighlight {
    Q_OBJECT
public:
    DotfileRow(ConfigPageActions* page, DotfileEntry entry, QWidget* parent = nullptr);
    const DotfileEntry& entry() const { return entry_; }
    RowMenu* menu() const { return menu_; }
    // "active 14d ago", "active 2mo ago", "active 1y ago"; nothing under 14
    // days or without a last activity.
    static std::optional<std::string> lastActiveLabel(const DotfileEntry& entry, Date now);
    // The menu item with this text, or null.
    QAction* action(const QString& text) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ConfigPageActions* page_;
    DotfileEntry entry_;
    RowMenu* menu_;
};

// A text shown as the data has it, one line cut in the middle, selectable.
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(QString text, QWidget* parent = nullptr);
    const QString& fullText() const { return full_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyInk();
    QString full_;
};

// One variable: its key, its hint and where it is set, and its value (masked
// while it looks secret and is not revealed, a count of folders for a
// search path), with its menu.
class EnvVarRow : public HoverHighlight {
    Q_OBJECT
public:
    EnvVarRow(ConfigPageActions* page, EnvVar variable, const std::map<std::string, EnvOrigin>& origins,
              QWidget* parent = nullptr);
    const EnvVar& variable() const { return variable_; }
    bool masked() const { return masked_; }
    // What the value column shows.
    QString shownValue() const { return shown_; }
    RowMenu* menu() const { return menu_; }
    QAction* action(const QString& text) const;
    QAbstractButton* revealButton() const { return reveal_; }

private:
    EnvVar variable_;
    bool masked_ = false;
    QString shown_;
    RowMenu* menu_;
    QAbstractButton* reveal_ = nullptr;
};

// One crontab job: its command, its schedule and "Copy line".
class CronJobRow : public HoverHighlight {
    Q_OBJECT
public:
    CronJobRow(ConfigPageActions* page, CronJob job, QWidget* parent = nullptr);
    const CronJob& job() const { return job_; }
    QAction* action(const QString& text) const;

private:
    CronJob job_;
    RowMenu* menu_;
};

}  // namespace vantry
