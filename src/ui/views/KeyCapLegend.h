#pragma once

#include "ui/views/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace vantry {

// A row of shortcuts, each its key caps (8 apart) followed by what it does
// (12, "ink-body"), the entries 24 apart, top-aligned. Read as one sentence:
// each entry's keys joined by spaces, a space and its meaning, the entries
// joined by ", " ("Ctrl R Show in Files, Esc Close").
class KeyCapLegend : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Entry {
        std::vector<QString> keys;  // in reading order, distinct
        QString meaning;            // shown as it is
        // Entries of one legend differ in their keys joined without separator.
        QString id() const;
    };

    explicit KeyCapLegend(std::vector<Entry> entries, QWidget* parent = nullptr);

    const std::vector<Entry>& entries() const { return entries_; }
    static QString spokenLabel(const std::vector<Entry>& entries);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spokenLabel(entries_); }

    static constexpr int kEntrySpacing = 24;
    static constexpr int kSpacing = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont meaningFont() const;

    std::vector<Entry> entries_;
};

}  // namespace vantry
