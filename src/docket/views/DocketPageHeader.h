#pragma once

#include "docket/DocketHeaderCollapse.h"
#include "docket/DocketTask.h"
#include "docket/views/DocketText.h"
#include "ui/VantryExpression.h"
#include "ui/views/AccessibleControl.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class DocketTextButton;
class DocketQuietRow;
class VantryMark;

// How far the page under the digest's header has scrolled from its top
// (never below 0); the page writes it, the header folds by it. Setting the
// value it holds tells no one.
class DocketHeaderScroll : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    double travelled() const { return travelled_; }
    void setTravelled(double travelled);

signals:
    void travelledChanged(double travelled);

private:
    double travelled_ = 0;
};

// The words the header says, made by the overview's readings: the greeting
// (with the owner's first name), the date stamp, and the one-sentence
// verdict with the words in it to set in the label ink.
struct DocketHeaderWords {
    QString greeting;
    QString stamp;
    std::string verdict;
    std::vector<std::string> emphasis;
    // Something needs the user now: the review label counts the tasks.
    bool needsYouNow = false;
    friend bool operator==(const DocketHeaderWords&, const DocketHeaderWords&) = default;
};

// The band at the top of the digest's page: the brand mark in the mood of
// the moment with the greeting and the date stamp, then the verdict in
// large type with its emphasised words, and the review button when there
// is something to review. As the page scrolls it folds (`DocketHeaderCollapse`):
// the greeting line closes and fades, the verdict shrinks from 34 to 19 and
// keeps to one line cut at its end; the page draws its scrim behind it.
// Read as one container: "<greeting>. <verdict>".
class DocketPageHeader : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DocketPageHeader(DocketHeaderScroll* scroll, VantryExpression expression, DocketHeaderWords words,
                     std::optional<QString> reviewLabel, bool asksAbout, std::function<void()> review,
                     QWidget* parent = nullptr);

    static constexpr double kMaxWidth = 1300;
    static constexpr double kVerdictMaxWidth = 700;

    void setExpression(VantryExpression expression);
    void setWords(DocketHeaderWords words);
    void setReviewLabel(std::optional<QString> label);
    void setAsksAbout(bool asksAbout);
    // The ask band shown under the greeting line while `asksAbout`, at most
    // 1300 wide, 14 × (1 − c) below the greeting and 14 × c above the
    // verdict; `collapse` hands it c as the page scrolls.
    void setAskBand(QWidget* band, std::function<void(double)> collapse);
    QWidget* askBand() const { return askBand_; }

    DocketHeaderCollapse collapse() const;
    VantryExpression expression() const { return expression_; }
    const DocketHeaderWords& words() const { return words_; }
    bool asksAbout() const { return asksAbout_; }
    const std::optional<QString>& reviewLabel() const { return reviewLabel_; }
    VantryMark* mark() const { return mark_; }
    DocketTextButton* reviewButton() const { return review_; }
    // Where the verdict is set, and its setting now.
    QRectF verdictRect() const;
    QFont verdictFont() const;
    bool verdictOnOneLine() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override;
    bool exposesChildren() const override { return true; }
    // How often the verdict was laid out to be measured or painted.
    int verdictLayouts() const { return verdict_.layouts(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Geometry {
        double greetingTop, greetingHeight, bandTop, bandHeight, verdictTop, verdictHeight, height;
    };
    Geometry geometryAt(double width) const;
    double verdictWidth(double width) const;
    void relayout();
    class VerdictSetting;

    mutable DocketLaidOutText verdict_;
    DocketHeaderScroll* scroll_;
    VantryExpression expression_;
    DocketHeaderWords words_;
    std::optional<QString> reviewLabel_;
    bool asksAbout_;
    std::function<void()> reviewAction_;
    VantryMark* mark_;
    DocketTextButton* review_ = nullptr;
    QWidget* askBand_ = nullptr;
    std::function<void(double)> askCollapse_;
};

// Under the rail: "One set aside" (or the count and " set aside") to bring
// back what was set aside, then "Run a checkup" and "Ask Vantry" when there
// are tasks, and one quiet row for each check the digest could not make.
// Padded 14 above unless it has nothing to show.
class DocketAnytimeFoot : public QWidget {
    Q_OBJECT
public:
    DocketAnytimeFoot(int setAside, std::vector<DocketWithheld> withheld, bool offersAnytime,
                      std::function<void()> bringBack, std::function<void()> checkup, std::function<void()> ask,
                      QWidget* parent = nullptr);

    DocketTextButton* setAsideButton() const { return setAside_; }
    DocketTextButton* checkupButton() const { return checkup_; }
    DocketTextButton* askButton() const { return ask_; }
    const std::vector<DocketQuietRow*>& quietRows() const { return rows_; }
    double topPadding() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    DocketTextButton* setAside_ = nullptr;
    DocketTextButton* checkup_ = nullptr;
    DocketTextButton* ask_ = nullptr;
    std::vector<DocketQuietRow*> rows_;
};

}  // namespace vantry
