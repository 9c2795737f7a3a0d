#pragma once

#include "leftovers/LeftoverScan.h"
#include "leftovers/LeftoversWording.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace vantry {

class HoldToConfirmButton;
class KitText;

// The dark card that answers what removed apps left: how many apps, how
// much, how Vantry knows, and, when the page would act on exactly the
// firmly attributed set, one hold-to-confirm that disposes of it. Reads
// only the scan's items; `commit` is the page's.
class LeftoversAnswerCard : public QWidget {
    Q_OBJECT
public:
    LeftoversAnswerCard(const LeftoverScan& scan, DisposalPreference disposal, bool holdsWholeSet,
                        std::function<void()> commit, QWidget* parent = nullptr);

    QLabel* headline() const { return headline_; }
    KitText* provenance() const { return provenance_; }
    HoldToConfirmButton* commitButton() const { return commit_; }  // null without the whole set
    KitText* disposalNote() const { return disposalNote_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* headline_;
    KitText* provenance_;
    HoldToConfirmButton* commit_ = nullptr;
    KitText* disposalNote_ = nullptr;
};

// What the page shows in place of results: never looked, looking, nothing
// found, or unavailable (with the departed apps' names). Incomplete and
// complete draw nothing.
class LeftoversEmptyState : public QWidget {
    Q_OBJECT
public:
    LeftoversEmptyState(const LeftoverPageState& state, std::function<void()> look, QWidget* parent = nullptr);
    KitText* title() const { return title_; }
    KitText* body() const { return body_; }
    QWidget* lookButton() const { return look_; }
    KitText* quietLine() const { return quiet_; }

private:
    KitText* title_ = nullptr;
    KitText* body_ = nullptr;
    QWidget* look_ = nullptr;
    KitText* quiet_ = nullptr;
};

// The amber note shown when the look could not read every folder.
class LeftoversIncompleteNote : public QWidget {
    Q_OBJECT
public:
    explicit LeftoversIncompleteNote(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
