#pragma once

#include "disk/services/DiskServicing.h"

#include <string>
#include <vector>

namespace vantry::test {

// The disk service as the main window reaches it: the calls the window
// makes are recorded by name into the shared log, the rest do nothing.
class FakeDiskService : public DiskServicing {
public:
    explicit FakeDiskService(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;
    // Every scan handed to saveScan, in order.
    std::vector<Scan> savedScans;

    void refreshVolumes() override { calls.push_back("disk.refreshVolumes"); }
    void cancelReview() override { calls.push_back("disk.cancelReview"); }
    void scanConfig() override { calls.push_back("disk.scanConfig"); }
    void scanEnvironment() override { calls.push_back("disk.scanEnvironment"); }
    void scanDeveloperTools() override { calls.push_back("disk.scanDeveloperTools"); }
    void scanCategories() override { calls.push_back("disk.scanCategories"); }

    void selectVolume(const DiskVolume& volume) override { calls.push_back("disk.selectVolume " + volume.id); }
    void dismissVolumePicker() override { calls.push_back("disk.dismissVolumePicker"); }
    void startScan() override { calls.push_back("disk.startScan"); }
    void stopScan() override { calls.push_back("disk.stopScan"); }
    void ejectVolume(const DiskVolume& volume) override { calls.push_back("disk.ejectVolume " + volume.id); }
    void deselectPathsWithoutVerdict(std::optional<DiskCategoryID>) override {}
    void remeasureCategories() override {}
    void loadScanBook() override {}
    void saveScan(const Scan& scan) override { savedScans.push_back(scan); }
    void adjustScan(const UUID&, const ScanValue&, const std::optional<ScanValue>&) override {}
    void surveyDocuments(bool) override {}
    void stopDocumentSurvey() override {}
    void surveyScreenshots(bool) override {}
    void cancelScreenshotSurvey() override {}
    void selectNeverOpenedScreenshots() override {}
    void beginReview(const std::vector<std::string>&, std::optional<DiskCategoryID>) override {}
    void reviewAllSafe() override { calls.push_back("disk.reviewAllSafe"); }
    void reviewCategories(const std::vector<DiskCategoryID>& categories) override {
        std::string call = "disk.reviewCategories";
        for (DiskCategoryID category : categories) call += " " + std::string(rawValue(category));
        calls.push_back(call);
    }
    void reviewSystemData(std::optional<SystemDataItem> item) override {
        calls.push_back("disk.reviewSystemData" + (item ? " " + std::string(rawValue(*item)) : std::string()));
    }
    void reviewNeedsYou() override { calls.push_back("disk.reviewNeedsYou"); }
    void keepOutOfOffer(const std::set<std::string>&) override {}
    void restoreSelectionBeforeReview(const std::set<std::string>&) override {}
    void setCacheQuietDays(int days) override { calls.push_back("disk.setCacheQuietDays " + std::to_string(days)); }
    void deleteReviewed(const std::vector<std::string>& shownPaths) override {
        calls.push_back("disk.deleteReviewed " + std::to_string(shownPaths.size()));
    }
    void stopDeleting() override { calls.push_back("disk.stopDeleting"); }
    void recordQuickLookVerdict(FileReviewWalk::Verdict) override {}
    void stepQuickLook(int) override {}
    void jumpQuickLook(const std::string&) override {}
    void undoQuickLookVerdict() override {}
    void closeQuickLook() override {}
    void clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths) override {
        std::string call = "disk.clearDotfileCache " + entry.name;
        for (const auto& path : paths) call += " " + path;
        calls.push_back(call);
    }
    void reviewFromQuickLook() override { calls.push_back("disk.reviewFromQuickLook"); }
    void revealInFinder(const std::vector<std::string>& paths) override {
        for (const auto& path : paths) calls.push_back("disk.revealInFinder " + path);
    }
    void copyToPasteboard(const std::string& text) override { calls.push_back("disk.copyToPasteboard " + text); }
    void copySecretToPasteboard(const std::string& text) override {
        calls.push_back("disk.copySecretToPasteboard " + text);
    }
    void emptyTrash() override { calls.push_back("disk.emptyTrash"); }
    void binTick() override {}
    void scanLeftovers() override { calls.push_back("disk.scanLeftovers"); }
    void cancelLeftoverScan() override { calls.push_back("disk.cancelLeftoverScan"); }
    void keepLeftover(const LeftoverItem& item) override { calls.push_back("disk.keepLeftover " + item.id); }
    void lookInsideLeftover(const LeftoverItem& item) override { calls.push_back("disk.lookInsideLeftover " + item.id); }
    void disposeLeftovers(const std::set<std::string>& ids) override {
        for (const auto& id : ids) calls.push_back("disk.disposeLeftovers " + id);
    }
};

}  // namespace vantry::test
