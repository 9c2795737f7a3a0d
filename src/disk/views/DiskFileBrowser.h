#pragma once

#include "disk/CategoryFile.h"
#include "disk/DiskBrowseView.h"
#include "disk/DiskBrowserStatus.h"
#include "disk/DiskFileListActions.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskSelection.h"
#include "disk/DiskShownRows.h"
#include "disk/SelectionFacts.h"
#include "ui/Binding.h"
#include "ui/ColumnWidth.h"
#include "ui/views/ListChangeMotion.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace vantry {

class BrowseCard;
class DiskBrowserStatusBar;
class DiskFileColumns;
class DiskFileGallery;
class DiskFileGrid;
class DiskFileList;
class InspectorColumn;
class KitText;

// What the browser's inspector column describes, and whether it shows.
struct DiskBrowserInspector {
    std::vector<CategoryFile> files;
    bool isShown = true;
    bool isDismissable = false;
};

// The one file browser of the Disk page. A page hands it its rows in
// sections, the shared selection, the presentation, the sort, the search
// text and the file commands; the browser filters and sorts off the main
// thread (keeping the old rows until a result for the current inputs
// arrives), shows them as a list, columns, icons or a gallery, merges what a presentation selects into the
// shared selection without ever taking in the shape of the disk or of an
// account, and keeps the status bar and the inspector up to date. Every
// index over the rows is made on the lane with the result, and rows that
// go are freed there too, so applying a result moves pointers only.
class DiskFileBrowser : public QWidget {
    Q_OBJECT
public:
    // The identity of one resolution: counts and ids, never whole rows.
    struct ResolveKey {
        std::vector<std::string> sections;
        int rows = 0;
        std::vector<bool> orders;
        std::vector<DiskFileSortKey> columns;
        std::string query;
        int revision = 0;
        friend bool operator==(const ResolveKey&, const ResolveKey&) = default;
    };

    DiskFileBrowser(std::vector<DiskFileSection> sections, Binding<DiskSelection> selection, DiskBrowseView view,
                    Binding<DiskFileSortOrder> sort, std::string query, int revision, bool showsStatusBar,
                    std::optional<DiskBrowserInspector> inspector, DiskFileListActions actions,
                    QWidget* parent = nullptr);
    ~DiskFileBrowser() override;

    static inline const ColumnWidth kInspectorColumn{"diskInspectorWidth", 260, 300, 480};

    // Inputs that change over the browser's life; each resolves again when
    // it changes the key.
    void setSections(std::vector<DiskFileSection> sections);
    void setQuery(std::string query);
    void setRevision(int revision);
    void setView(DiskBrowseView view);
    void setShowsStatusBar(bool shows);
    void setInspector(std::optional<DiskBrowserInspector> inspector);
    // The caller's sort or selection changed (also from a presentation).
    void sortChanged();
    void selectionChanged();
    // The keys go to the presentation shown (its list, file pane, grid or
    // gallery), as a file manager's do in a folder just opened.
    void focusPresentation();

    ResolveKey resolveKey() const;
    bool hasResolved() const { return hasResolved_; }
    int resolutionsApplied() const { return applied_; }
    const std::vector<DiskFileSection>& ordered() const { return resolved_.rows->sections(); }
    const std::vector<std::string>& orderedPaths() const { return resolved_.rows->paths(); }
    const DiskBrowserStatus& status() const { return status_; }
    const SelectionFacts& facts() const { return facts_; }
    DiskBrowseView view() const { return view_; }

    // The presentations' binding: writing merges into the shared selection.
    Binding<std::set<std::string>> presentationSelection();
    void clearSelection();
    void reviewSelection();

    DiskFileList* list() const { return list_; }
    DiskFileColumns* columns() const { return columns_; }
    DiskFileGrid* grid() const { return grid_; }
    DiskFileGallery* gallery() const { return gallery_; }
    DiskBrowserStatusBar* statusBar() const { return statusBar_; }
    InspectorColumn* inspectorColumn() const { return inspectorColumn_; }
    QWidget* inspectorView() const { return inspectorView_; }
    KitText* noResults() const { return noResults_; }
    // Where the rows are shown; it crossfades when rows asked for in a transaction arrive.
    QWidget* rowsArea() const { return rowsArea_; }
    const ListChangeMotion& listMotion() const { return listMotion_; }
    bool statusBarVisible() const;

    // The width the presentation reads whole at, with the card around it
    // (0 for one that fits any width); the inspector with nothing chosen
    // folds before the presentation gets less.
    int presentationIdeal() const;
    // The presentation's ideal and the inspector's room, unless it would fold.
    int idealWidth() const;

signals:
    void idealWidthChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One resolution as it is applied, and the indexes made with it.
    struct Resolution {
        std::shared_ptr<const DiskShownRows> rows = DiskShownRows::none();
        std::set<std::string> protectedPaths;
        std::set<std::string> measuring;
        std::shared_ptr<const DiskBrowserStatusIndex> statusIndex = std::make_shared<DiskBrowserStatusIndex>();
        int inputs = 0;  // the input generation the status index counts
    };

    void resolve();
    void apply(Resolution resolution);
    void refresh();
    void buildPresentation();
    void updateChrome();
    void updateFold();
    bool nothingChosen() const;
    void mergeSelection(const std::set<std::string>& local);

    std::shared_ptr<const std::vector<DiskFileSection>> sections_;
    int inputs_ = 0;  // raised whenever the input rows may have changed
    Binding<DiskSelection> selection_;
    DiskBrowseView view_;
    Binding<DiskFileSortOrder> sort_;
    std::string query_;
    int revision_ = 0;
    bool showsStatusBar_ = true;
    std::optional<DiskBrowserInspector> inspector_;
    DiskFileListActions actions_;

    Resolution resolved_;
    DiskBrowserStatus status_;
    SelectionFacts facts_;
    bool hasResolved_ = false;
    int applied_ = 0;
    std::optional<ResolveKey> runningKey_;
    std::shared_ptr<std::stop_source> stop_;
    ListChangeMotion listMotion_;

    BrowseCard* card_;
    QVBoxLayout* presentationLayout_;
    DiskFileList* list_ = nullptr;
    DiskFileColumns* columns_ = nullptr;
    DiskFileGrid* grid_ = nullptr;
    DiskFileGallery* gallery_ = nullptr;
    KitText* noResults_;
    QWidget* rowsArea_ = nullptr;
    DiskBrowserStatusBar* statusBar_;
    InspectorColumn* inspectorColumn_;
    QPointer<QWidget> inspectorView_;
    int lastIdeal_ = -1;
    bool lastNothingChosen_ = false;
};

}  // namespace vantry
