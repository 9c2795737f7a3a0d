#pragma once

#include "base/LRUCache.h"
#include "clean/CleanFinding.h"
#include "clean/CleanFindingArtwork.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace vantry {

// The picture of one clean finding, `size` square: its thumbnail when it is
// a regular file that has one, else the icon `CleanFindingArtwork` chooses
// (tool, app or desktop entry, own type), else its target's artwork, else a
// folder. The folder shows until the choice is known. A choice is made once
// per (target, path, name) and kept in a cache of 512 shared by every view;
// a miss is worked out on the background lane, where every existence check,
// folder listing and desktop-entry read happens, never on the main thread,
// and the view updates when it arrives. Hidden from assistive technology.
class CleanFindingIcon : public QWidget {
    Q_OBJECT
public:
    CleanFindingIcon(CleanFinding finding, double size, QWidget* parent = nullptr);

    // Shows another finding (a reused row); its picture is resolved anew.
    void setFinding(CleanFinding finding);
    const CleanFinding& finding() const { return finding_; }
    double iconSize() const { return size_; }

    // What is drawn now.
    bool isResolved() const { return resolved_; }
    bool hasPreview() const { return !preview_.isNull(); }
    const QIcon& icon() const { return icon_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // A chosen picture, and whether the finding was a regular file (which
    // may have a thumbnail).
    struct Picture {
        QIcon icon;
        bool regularFile = false;
    };
    // The cache of chosen pictures, keyed by target, path and display name.
    static LRUCache<std::string, Picture>& cache();
    static std::string cacheKey(const CleanFinding& finding);
    static constexpr std::size_t kCacheCapacity = 512;

    // The probe the background lane asks: the real file system, applications
    // folder and desktop entries. Tests put their own in place.
    using ProbeMaker = std::function<CleanFindingArtwork::Probe()>;
    static void setProbeMaker(ProbeMaker maker);
    static CleanFindingArtwork::Probe standardProbe();

signals:
    // The picture changed (a choice or a thumbnail arrived).
    void pictureChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Resolution {
        std::optional<CleanFindingArtwork::Choice> choice;
        bool regularFile = false;
    };
    void resolve();
    void apply(const Resolution& resolution, std::uint64_t generation);
    void loadPreview();
    static QIcon iconFor(const CleanFinding& finding, const std::optional<CleanFindingArtwork::Choice>& choice);

    CleanFinding finding_;
    double size_;
    QIcon icon_;
    QImage preview_;
    bool resolved_ = false;
    bool regularFile_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace vantry
