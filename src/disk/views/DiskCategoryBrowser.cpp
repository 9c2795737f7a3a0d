#include "disk/views/DiskCategoryBrowser.h"

#include "disk/DiskFileRowText.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileBrowser.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantry {

namespace {

std::vector<CategoryFile> categoryFiles(const DiskScanState& scan, DiskCategoryID category) {
    return CategoryFile::files(category, *scan.everything(), *scan.safeFiles(), *scan.needsYouFiles(), {});
}

}  // namespace

DiskCategoryBrowser::DiskCategoryBrowser(DiskScanState& scan, DiskCategoryID category,
                                         std::function<void(const std::string&)> onOpenFolder, QWidget* parent)
    : QWidget(parent), scan_(scan), category_(category), onOpenFolder_(std::move(onOpenFolder)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    heading_ = new KitText(QString::fromStdString(title(category)), FontSpec{17, FontWeight::semibold}, tokens::inkLabel);
    top->addWidget(heading_);
    top->addStretch(1);
    auto* search = new QLineEdit;
    search->setPlaceholderText(tr("Search"));
    search->setClearButtonEnabled(true);
    search->setMaximumWidth(220);
    connect(search, &QLineEdit::textChanged, this, [this](const QString& text) { setQuery(text.toStdString()); });
    controls_ = new DiskBrowseControls({[this] { return scan_.browseView(); },
                                        [this](DiskBrowseView view) { scan_.setBrowseView(view); }},
                                       {[this] { return sort_; },
                                        [this](DiskFileSortOrder order) {
                                            sort_ = std::move(order);
                                            if (browser_) browser_->sortChanged();
                                        }});
    top->addWidget(controls_);
    top->addWidget(search);
    column->addLayout(top);

    DiskFileListActions actions;
    actions.quickLook = [this](const std::vector<std::string>& paths, const std::string& focus) {
        scan_.setQuickLook(DiskQuickLook{FileReviewWalk(paths, focus), category_});
    };
    if (onOpenFolder_) {
        actions.openFolder = [this](const DiskFileRow& row) { onOpenFolder_(row.path()); };
    }
    actions.reveal = [this](const std::string& path) {
        if (DiskServicing* disk = service()) disk->revealInFinder({path});
    };
    actions.keep = [this](const std::set<std::string>& paths) {
        if (DiskServicing* disk = service()) disk->keepOutOfOffer(paths);
    };
    actions.review = [this](const std::set<std::string>& paths) {
        if (DiskServicing* disk = service()) disk->beginReview({paths.begin(), paths.end()}, category_);
    };
    const std::vector<CategoryFile> files = categoryFiles(scan_, category_);
    browser_ = new DiskFileBrowser(
        categorySections(files, scan_.keptPaths(), std::chrono::system_clock::now()),
        {[this] { return scan_.selection(); }, [this](DiskSelection selection) { scan_.setSelection(std::move(selection)); }},
        scan_.browseView(), {[this] { return sort_; }, [this](DiskFileSortOrder order) { sort_ = std::move(order); }}, {},
        0, true, DiskBrowserInspector{files, true, false}, std::move(actions));
    column->addWidget(browser_, 1);
    connect(&scan_, &DiskScanState::selectionChanged, browser_, &DiskFileBrowser::selectionChanged);
    connect(&scan_, &DiskScanState::browseViewChanged, this, [this] {
        browser_->setView(scan_.browseView());
        controls_->refresh();
    });
    connect(&scan_, &DiskScanState::resultsChanged, this, &DiskCategoryBrowser::reload);
}

DiskServicing* DiskCategoryBrowser::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

void DiskCategoryBrowser::setQuery(const std::string& query) { browser_->setQuery(query); }

void DiskCategoryBrowser::reload() {
    const std::vector<CategoryFile> files = categoryFiles(scan_, category_);
    browser_->setInspector(DiskBrowserInspector{files, true, false});
    browser_->setSections(categorySections(files, scan_.keptPaths(), std::chrono::system_clock::now()));
    // Sizes and reasons change inside rows the key cannot see.
    browser_->setRevision(++revision_);
}

}  // namespace vantry
