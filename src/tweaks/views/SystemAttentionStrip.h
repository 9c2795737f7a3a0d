#pragma once

#include "tweaks/SystemFinding.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class KitText;

// One finding of the system settings review as a plain button: the group's
// label (10, semibold, "ink-muted"), the summary (12, the label colour), a
// chevron; its whole width takes clicks and its help text is the evidence.
class SystemAttentionRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SystemAttentionRow(const SystemFinding& finding, QWidget* parent = nullptr);
    const SystemFinding& finding() const { return finding_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemFinding finding_;
};

// The findings of the system settings review under "<n> things need
// attention" with an amber warning sign, a row per finding in the order
// given, 8 apart. Selecting a row hands its group to `onSelect`, once. With
// no findings it draws nothing and takes no space.
class SystemAttentionStrip : public QWidget {
    Q_OBJECT
public:
    SystemAttentionStrip(std::vector<SystemFinding> findings, std::function<void(SystemGroup)> onSelect,
                         QWidget* parent = nullptr);

    KitText* header() const { return header_; }
    const std::vector<SystemAttentionRow*>& rows() const { return rows_; }

private:
    KitText* header_ = nullptr;
    std::vector<SystemAttentionRow*> rows_;
};

}  // namespace vantry
