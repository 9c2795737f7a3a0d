#pragma once

#include "base/services/LocalizedText.h"
#include "model/DomainMode.h"
#include "ui/views/AccessibleControl.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vantry {

// A compact segmented picker of a few operating modes (fan, energy): one
// segment per mode with its short label, the current one highlighted. A pick
// is handed to the caller, who applies it and passes the new current mode
// back; the highlight moves only then. While the caller is busy applying a
// change the strip is dimmed to half and takes no input. Fewer than two modes
// leave nothing to choose: the strip is hidden and takes no space. The title
// is not drawn; it names the control for assistive technology, which reads
// each segment as a tab of its own (its label, selected on the current
// mode) that its press action picks.
// (No Q_OBJECT: moc cannot read the mode concept, and the strip has no signals.)
class ModeStrip : public QWidget, public AccessibleControl {
public:
    ModeStrip(QString title, QStringList labels, int selected, bool busy, std::function<void(int)> select,
              QWidget* parent = nullptr);

    // The strip of a mode type, labelled through the string table.
    template <DomainMode M>
    static ModeStrip* of(const std::string& title, const std::vector<M>& modes, const M& selection, bool busy,
                         std::function<void(const M&)> select, QWidget* parent = nullptr) {
        QStringList labels;
        for (const M& mode : modes) labels << QString::fromStdString(localizedText(std::string(shortLabel(mode)).c_str()));
        return new ModeStrip(
            QString::fromStdString(localizedText(title.c_str())), labels, indexOf(modes, selection), busy,
            [modes, select = std::move(select)](int index) { select(modes[static_cast<std::size_t>(index)]); },
            parent);
    }

    template <DomainMode M>
    static int indexOf(const std::vector<M>& modes, const M& mode) {
        const auto found = std::find(modes.begin(), modes.end(), mode);
        return found == modes.end() ? -1 : static_cast<int>(found - modes.begin());
    }

    void setSelected(int index);
    void setBusy(bool busy);
    int selected() const { return selected_; }
    bool busy() const { return busy_; }
    const QStringList& labels() const { return labels_; }

    // The segment's rectangle, for drawing and for tests.
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    std::vector<AccessiblePart> accessibleParts() const override;
    void pressAccessiblePart(int index) override { pick(index); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pick(int index);
    std::vector<qreal> segmentWidths() const;

    QStringList labels_;
    int selected_;
    bool busy_;
    std::function<void(int)> select_;
};

}  // namespace vantry
