#pragma once

#include "docket/DocketTask.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace vantry {

class DocketCard;
class DocketTextButton;

// The digest's band above the popover's board, 344 wide: before the digest
// has looked, a skeleton card; then its first task as one card 344 wide, or
// its first two as cards 304 wide in a row that scrolls sideways and comes
// to rest on a whole card (the second peeks in at the right edge), with
// "Review all N" under them from three tasks on. The first card is amber,
// the second plain. A card opens its task (then the main window) or runs
// its verb; its menu explains, skips or mutes. Holds no state: the digest
// it is given says what it shows.
class PopoverDocketBand : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const DocketTask&)> perform;
        std::function<void()> openDashboard;
        std::function<void(const std::string& id)> skip;
        std::function<void(const std::string& key)> mute;
        std::function<void()> reviewAll;
    };

    explicit PopoverDocketBand(Actions actions, QWidget* parent = nullptr);

    // Rebuilt only when what it shows changed.
    void setDocket(const Docket& docket);

    bool showsPlaceholder() const { return placeholder_ != nullptr; }
    std::vector<DocketCard*> cards() const;
    QScrollArea* scroller() const { return scroller_; }
    DocketTextButton* reviewLink() const { return review_; }

    static constexpr int kWidth = 344;
    static constexpr int kCardHeight = 64;
    static constexpr int kPairedCardWidth = 304;
    static constexpr int kSpacing = 8;

private:
    void rebuild();
    void snap();

    Actions actions_;
    Docket docket_;
    bool built_ = false;
    QVBoxLayout* column_;
    QWidget* placeholder_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    DocketTextButton* review_ = nullptr;
    std::vector<QPointer<DocketCard>> cards_;
    QTimer snapTimer_;
};

}  // namespace vantry
