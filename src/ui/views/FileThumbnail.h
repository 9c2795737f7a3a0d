#pragma once

#include "ui/Color.h"
#include "ui/services/ThumbnailStore.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// One file's thumbnail through the thumbnail store, filling the widget over
// `background`: the nearest size held at once (else the type icon), then
// the size asked for. Icons are fitted with an 8-point margin, pictures fill
// the tile unless a content mode says otherwise. `points` only picks the
// size asked for (× the screen's scale); the widget takes its size from its
// layout. Hidden from assistive technology: it only illustrates a name.
class FileThumbnail : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { fit, fill };

    FileThumbnail(std::string path, qreal points, std::optional<ContentMode> contentMode, Color background,
                  QWidget* parent = nullptr, ThumbnailStore* store = nullptr);

    void setPath(std::string path);
    // The path names a folder: while there is no picture it shows the folder
    // icon, not a document's (the type icon is read from the name alone).
    void setFolder(bool folder);
    void setPoints(qreal points);
    // Called with `isIcon` each time a thumbnail is shown from the store.
    void setOnResolved(std::function<void(bool isIcon)> onResolved) { onResolved_ = std::move(onResolved); }

    const std::optional<ThumbnailStore::Thumbnail>& shown() const { return thumbnail_; }
    // The size the tile asks the store for (before bucketing), in pixels.
    qreal requestedPixels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Ask {
        std::string path;
        int pixels = 0;
        friend bool operator==(const Ask&, const Ask&) = default;
    };

    void refresh();
    void display(const ThumbnailStore::Thumbnail& thumbnail);

    ThumbnailStore& store_;
    std::string path_;
    qreal points_;
    std::optional<ContentMode> contentMode_;
    Color background_;
    std::function<void(bool)> onResolved_;
    std::optional<ThumbnailStore::Thumbnail> thumbnail_;
    QIcon typeIcon_;  // drawn while the thumbnail is an icon
    bool folder_ = false;
    std::optional<Ask> ask_;
};

}  // namespace vantry
