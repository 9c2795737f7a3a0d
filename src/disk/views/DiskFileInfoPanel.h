#pragma once

#include "files/DefaultOpener.h"
#include "files/FileDetails.h"
#include "files/FileGeneral.h"
#include "files/FileGeneralRow.h"
#include "model/LastOpened.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class FileThumbnail;
class KitText;
class OutlineButton;
class QuickActionsButton;

// The facts the file info panel shows beyond what the scan carries, read
// together off the main thread.
struct FilePanelFacts {
    FileGeneral general;
    FileDetails details;
    std::vector<FileGeneralRow> rows;
    std::vector<FileGeneralRow> more;
    std::optional<DefaultOpener> opener;
    bool opensAsDocument = false;  // "Open" may launch it; else it reveals

    // Blocks on the file system; never on the main thread. Never fails.
    static FilePanelFacts load(const std::string& path, const LastOpened& lastOpened);
};

// One file of the Disk page: its picture (or its icon when it has none) with
// its name, kind and size; Quick Look, "Open in <app>" and the "More…" menu
// of file actions, the open button on a line of its own when the three do
// not fit on one; then its information card and tags. Facts load off the main thread whenever the
// path is set, and facts of another path are never shown.
class DiskFileInfoPanel : public QWidget {
    Q_OBJECT
public:
    DiskFileInfoPanel(std::string path, std::string name, std::optional<std::string> kind, LastOpened lastOpened,
                      std::function<void()> onQuickLook, QWidget* parent = nullptr);

    // Facts for the shown path only; nothing while they load.
    const FilePanelFacts* currentFacts() const;
    // "<kind> · <size>", the host's kind until facts arrive.
    QString subtitle() const;
    void setFacts(FilePanelFacts facts);

    bool isPictured() const { return pictured_; }
    bool isShowingMore() const { return showingMore_; }
    void toggleMore();
    OutlineButton* quickLookButton() const { return quickLook_; }
    OutlineButton* openButton() const { return open_; }
    QuickActionsButton* moreButton() const { return more_; }
    QStringList cardRows() const;
    QStringList tags() const;

signals:
    void factsLoaded();

private:
    void load();
    void rebuild();
    void openFile();

    std::string path_;
    std::string name_;
    std::optional<std::string> kind_;
    LastOpened lastOpened_;
    std::function<void()> onQuickLook_;
    std::optional<FilePanelFacts> facts_;
    bool pictured_ = true;
    bool showingMore_ = false;
    FileThumbnail* thumbnail_;
    KitText* subtitle_;
    OutlineButton* quickLook_ = nullptr;
    OutlineButton* open_ = nullptr;
    QuickActionsButton* more_ = nullptr;
    QVBoxLayout* header_;
    QVBoxLayout* card_;
    QWidget* cardHolder_;
};

}  // namespace vantry
