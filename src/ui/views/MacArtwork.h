#pragma once

#include <QIcon>
#include <QWidget>

namespace vantry {

// A picture for the overview widgets' artwork slot, `edge` square,
// stretched over the whole square, decoration only (hidden from assistive
// technology): the computer this app runs on (DiskArtwork shows the internal
// drive the same way). Nothing to show leaves the square empty. Pictures come
// from their providers' caches, one per edge.
class MacArtwork : public QWidget {
    Q_OBJECT
public:
    explicit MacArtwork(double edge, QWidget* parent = nullptr);

    // The computer's picture at an edge: the app's own drawing, shared by
    // every artwork of that edge; nothing when it cannot be had.
    static QIcon picture(double edge);
    const QIcon& shown() const { return picture_; }

    static constexpr const char* kImageName = "computer";

protected:
    MacArtwork(double edge, QIcon picture, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    double edge_;
    QIcon picture_;
};

}  // namespace vantry
