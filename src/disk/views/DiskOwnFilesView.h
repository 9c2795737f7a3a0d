#pragma once

#include "disk/CategoryFile.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/FileCopies.h"
#include "disk/FolderTotal.h"
#include "disk/OwnFileInfo.h"
#include "disk/OwnFilesGroupRows.h"
#include "disk/SelectionFacts.h"
#include "disk/views/DiskRoutedPage.h"
#include "files/DocumentDuplicateSet.h"
#include "files/DocumentSurvey.h"
#include "ui/WorkingReadoutsModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QStackedLayout;

namespace vantry {

class ContentUnavailableView;
class DiskOwnFilesTable;
class DiskScanState;
class DiskServicing;
class InspectorColumn;
class WorkingScreen;

// "Your own files": the documents survey of the disk scan state as groups
// of copies and versions and everything else, in the own-documents table,
// with the selection inspector beside it. It starts a look-through when it
// comes on screen and none was made, stops a running one when it goes, and
// shows the look-through while it runs. It keeps nothing of its own beyond
// what it derives from the survey; it edits the shared selection, opens
// Quick Look walks, hands decisions and the selection to the disk review,
// and opens a family's comparison through `onOpenFamily`.
class DiskOwnFilesView : public QWidget, public DiskRoutedPage {
    Q_OBJECT
public:
    enum class Face { working, notLookedThrough, results };

    DiskOwnFilesView(DiskScanState& scan, std::function<DiskServicing*()> service,
                     std::function<void(const DocumentDuplicateSet&)> onOpenFamily, QWidget* parent = nullptr);
    ~DiskOwnFilesView() override;

    // The folder looked through: the chosen disk's Documents, or the user's.
    std::string documentsRoot() const;
    // The look-through's working screen, its Stop left to the caller.
    static WorkingScreenContent workingContent(const DocumentSurveyProgress& progress);

    void applyChrome(QWidget* host) override;

    Face face() const { return face_; }
    const std::vector<OwnFileGroup>& groups() const { return groups_; }
    const std::vector<OwnFilesGroupRows>& rows() const { return rows_; }
    const std::set<std::string>& expanded() const { return expanded_; }
    const DiskFileSortOrder& sort() const { return sort_; }
    const std::optional<std::string>& summary() const { return summary_; }
    const std::optional<DocumentDuplicateSet>& chosenFamily() const { return chosenFamily_; }
    const SelectionFacts& facts() const { return facts_; }
    // What the inspector adds about one chosen file: its finding, its
    // folder's total and its relatives (with a way to select them).
    const std::optional<OwnFileInfo>& info() const { return info_; }
    const std::set<std::string>& selectedRowIDs() const { return selectedRowIDs_; }
    DiskOwnFilesTable* table() const { return table_; }
    WorkingScreen* workingScreen() const { return working_; }
    // The face over an empty table (no results, refused, nothing there); null while rows show.
    ContentUnavailableView* overlayFace() const { return overlay_; }
    ContentUnavailableView* notLookedThroughFace() const { return notLooked_; }
    QWidget* inspectorView() const { return inspectorView_; }

    void setQuery(const QString& query);
    void setSort(DiskFileSortOrder sort);
    // What the table writes: the row ids turned into paths, merged into the
    // shared selection.
    void writeTableSelection(const std::set<std::string>& ids);
    void selectRelatives(const std::vector<std::string>& paths);
    void decide(const OwnFileDecision& decision);
    void review();
    void deselect();
    void lookThrough();
    void stop();
    void compareChosen();

signals:
    void chromeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateFold();
    void refreshFace();
    void rebuild();
    void rebuildRows();
    void refreshFacts();
    void refreshEmptyFace();
    void setPaths(const std::set<std::string>& paths);
    OwnFileInfo infoFor(const FileCandidate& file) const;

    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    std::function<void(const DocumentDuplicateSet&)> onOpenFamily_;

    std::vector<OwnFileGroup> groups_;
    std::vector<OwnFilesGroupRows> prepared_;  // every row of the survey, made once
    std::vector<OwnFilesGroupRows> rows_;
    std::vector<CategoryFile> pool_;
    std::map<std::string, OwnFileFinding> findings_;
    FileCopies copies_;
    std::map<std::string, FolderTotal> folders_;
    std::map<std::string, DocumentDuplicateSet> families_;
    std::set<std::string> expanded_;
    DiskFileSortOrder sort_{{DiskFileSortKey::lastOpened, true}};
    QString query_;
    SelectionFacts facts_;
    std::optional<OwnFileInfo> info_;
    std::optional<DocumentDuplicateSet> chosenFamily_;
    std::optional<std::string> summary_;
    std::set<std::string> selectedRowIDs_;
    std::set<std::string> surface_;
    std::set<std::string> protectedInSurface_;
    std::set<std::string> protectedInPool_;

    Face face_ = Face::notLookedThrough;
    QStackedLayout* faces_;
    WorkingScreen* working_;
    ContentUnavailableView* notLooked_;
    QWidget* results_;
    InspectorColumn* inspector_;
    DiskOwnFilesTable* table_;
    QStackedLayout* tableOverlay_;
    ContentUnavailableView* overlay_ = nullptr;
    QPointer<QWidget> inspectorView_;
    QPointer<QWidget> chromeHost_;
};

}  // namespace vantry
