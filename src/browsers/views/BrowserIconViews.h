#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

class QPainter;

#include <optional>
#include <string>

namespace vantry {

// One extension's icon, `size` square: the image at its icon path, else the
// puzzle-piece symbol at 60 % in "ink-muted". Loaded images stay by path for
// the life of the process; a failed load is tried again on a later paint.
class ExtensionIconView : public QWidget {
    Q_OBJECT
public:
    // `folder` is the extension's own folder, which the icon is read from
    // without following a link on the way (its parent when none is given).
    ExtensionIconView(std::optional<std::string> iconPath, int size, QWidget* parent = nullptr,
                      std::optional<std::string> folder = std::nullopt);
    bool showsImage() const;

    // The cached image of a path, else the one loaded now (kept when it loads).
    static std::optional<QImage> extensionIconImage(const std::string& path, const std::optional<std::string>& folder = {});
    // Paints what the view shows into `box` (rows that draw themselves use it).
    static void paintIcon(QPainter& painter, const QRectF& box, const std::optional<std::string>& iconPath,
                          const QColor& ink, const std::optional<std::string>& folder = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> iconPath_;
    int size_;
    std::optional<std::string> folder_;
};

// One browser's application icon, `size` square: the Icon= of the browser's
// installed desktop entry, else the globe symbol at 72 % in "ink-muted". The
// entry found for a bundle identifier, or that there is none, is kept for
// the life of the process.
class BrowserIconView : public QWidget {
    Q_OBJECT
public:
    BrowserIconView(std::string bundleID, int size, QWidget* parent = nullptr);
    bool showsImage() const { return !icon_.isNull(); }

    static QIcon browserAppIcon(const std::string& bundleID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    int size_;
};

}  // namespace vantry
