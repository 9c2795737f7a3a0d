#pragma once

#include <QString>
#include <QWidget>

namespace vantry {

class KitText;

// The installed version, an arrow and the version available, in one row:
// the current one muted, the new one in amber. Whether an update exists is
// the caller's business; equal versions show just the same. A version is a
// figure, never cut: where the row is too narrow the version available
// takes a line of its own, and a version wider than its line wraps; the
// bump asks its height for its width.
class VersionBump : public QWidget {
    Q_OBJECT
public:
    VersionBump(const QString& current, const QString& latest, QWidget* parent = nullptr);

    QString current() const;
    QString latest() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int kSpacing = 4;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the three parts go in `width`.
    struct Placement {
        QRect current;
        QRect arrow;
        QRect latest;
    };
    Placement placed(int width) const;
    void arrange();

    KitText* current_;
    QWidget* arrow_;
    KitText* latest_;
};

}  // namespace vantry
