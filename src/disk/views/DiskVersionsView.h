#pragma once

#include "disk/VersionComparison.h"
#include "disk/views/DiskRoutedPage.h"
#include "files/DocumentDuplicateSet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class DiskBrowserStatusBar;
class DiskScanState;
class DiskServicing;
class DiskVersionChip;
class DiskVersionEvidence;
class DiskVersionPane;
class KitText;

// One document family side by side: the file in focus on the left, the
// file it is compared with on the right, the evidence of how they differ,
// every member as a chip, and marks that go into the shared selection (the
// Review pill hands the whole selection to the disk review). Nothing is
// removed here. The page counts of the two compared PDFs are taken off the
// main thread, capped in size and time, and given up when the page goes.
class DiskVersionsView : public QWidget, public DiskRoutedPage {
    Q_OBJECT
public:
    DiskVersionsView(DiskScanState& scan, std::function<DiskServicing*()> service, DocumentDuplicateSet family,
                     QWidget* parent = nullptr);
    ~DiskVersionsView() override;

    // How long the page waits for the counts of one comparison.
    static constexpr int kPageCountTimeoutMs = 10'000;

    const DocumentDuplicateSet& family() const { return family_; }
    std::optional<FileCandidate> focus() const;
    std::optional<FileCandidate> comparedFile() const;
    std::optional<VersionVerdict> verdict() const;
    std::vector<std::string> markedPaths() const;
    std::int64_t markedBytes() const;
    const std::map<std::string, int>& pages() const { return pages_; }
    // Paths handed to the counter so far, in order, for each comparison.
    const std::vector<std::vector<std::string>>& countRequests() const { return countRequests_; }

    void applyChrome(QWidget* host) override;

    // A chip's click; "Compare From This One"; the left pane's button.
    void focusOn(const FileCandidate& file);
    void compareFromRight();
    void toggleMark();
    void showAllInFiles();
    void review();

    DiskVersionPane* leftPane() const { return left_; }
    DiskVersionPane* rightPane() const { return right_; }
    DiskVersionEvidence* evidence() const { return evidence_; }
    KitText* onlyOneNote() const { return onlyOne_; }
    const std::vector<DiskVersionChip*>& chips() const { return chips_; }
    DiskBrowserStatusBar* statusBar() const { return statusBar_; }
    QWidget* markButton() const { return markButton_; }
    // What a chip's focus change crossfades: the chips, the panes and the evidence.
    QWidget* comparison() const;

signals:
    void chromeChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void countPages();
    const DocumentDigests& digests() const;

    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    DocumentDuplicateSet family_;
    std::optional<FileCandidate> focused_;
    std::map<std::string, int> pages_;
    bool asked_ = false;
    std::optional<std::string> askedKey_;
    std::vector<std::vector<std::string>> countRequests_;
    std::vector<std::shared_ptr<std::stop_source>> running_;
    bool hadMarks_ = false;

    QVBoxLayout* content_;
    QWidget* body_ = nullptr;
    DiskVersionPane* left_ = nullptr;
    DiskVersionPane* right_ = nullptr;
    DiskVersionEvidence* evidence_ = nullptr;
    KitText* onlyOne_ = nullptr;
    std::vector<DiskVersionChip*> chips_;
    QWidget* markButton_ = nullptr;
    DiskBrowserStatusBar* statusBar_;
};

}  // namespace vantry
