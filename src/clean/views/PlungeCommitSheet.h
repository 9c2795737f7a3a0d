#pragma once

#include "clean/CleanReceipt.h"
#include "clean/PlungeCommitRules.h"
#include "ui/views/FollowsEnvironment.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QVBoxLayout;

namespace vantry {

class CleanFooter;
class CleanReceiptCard;
class CleanSectionCard;
class CleanSelectionStore;
class CleanServicing;
class CleanSheetDialog;
class WorkingScreen;

// The quick clean of the temporary files the scheduled clean looks after,
// in one sheet: the findings of the enabled groups from the latest look as
// section cards with their own ticks (the Clean page's review is never
// touched), the commit footer held to clean, the clean's progress, and its
// receipt with Done. Only a receipt that arrives after the commit is shown
// as done; an older one never is. 720 by 560; Close or Escape in the review
// and done stages. Reads `services` from the environment (without them the
// list is empty and there is no footer).
class PlungeCommitSheet : public FollowsEnvironment<QWidget> {
    Q_OBJECT
public:
    PlungeCommitSheet(std::function<double()> freeDiskGB, std::function<void()> dismiss, QWidget* parent = nullptr);
    ~PlungeCommitSheet() override;

    PlungeCommitRules::Stage stage() const { return shown_; }
    bool isCommitted() const { return committed_; }
    CleanSelectionStore& review() const { return *review_; }
    CleanServicing* service() const { return service_; }

    // The footer's clean action.
    void commit();

    CleanFooter* footer() const { return footer_; }
    WorkingScreen* workingScreen() const { return working_; }
    CleanReceiptCard* receiptCard() const { return receipt_; }
    CleanSectionCard* card(const std::string& sectionID) const;
    QString title() const;
    QString detail() const;
    CleanSheetDialog* previewDialog() const { return preview_; }

    static constexpr QSize kSize{720, 560};

private slots:
    void render();

private:
    void watchServices() override;
    void load();
    QWidget* header(const QString& title, const QString& detail);
    QWidget* makeReview();
    QWidget* makeWorking();
    QWidget* makeDone();
    void updateWorking();
    void refreshPreview();

    std::function<double()> freeDiskGB_;
    std::function<void()> dismiss_;
    CleanSelectionStore* review_;
    QPointer<QObject> source_;
    CleanServicing* service_ = nullptr;
    bool committed_ = false;
    std::optional<CleanReceipt> receiptAtCommit_;
    PlungeCommitRules::Stage shown_ = PlungeCommitRules::Stage::review;
    bool built_ = false;
    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    CleanFooter* footer_ = nullptr;
    WorkingScreen* working_ = nullptr;
    CleanReceiptCard* receipt_ = nullptr;
    std::map<std::string, CleanSectionCard*> cards_;
    QString title_;
    QString detail_;
    QPointer<CleanSheetDialog> preview_;
};

}  // namespace vantry
