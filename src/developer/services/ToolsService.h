#pragma once

#include "base/services/OwnedWork.h"

#ifndef Q_MOC_RUN
#include "developer/ContainerInventory.h"
#include "developer/ToolCommands.h"
#include "disk/ReclaimOutcome.h"
#include "model/ToastMessage.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "developer/services/ContainerActions.h"
#include "developer/services/EditorOpener.h"
#include "developer/services/ToolsServiceParts.h"
#endif
#include "developer/services/ToolsServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Installs, updates and removes Homebrew items, global packages, language
// versions and toolchain packages, and reads their inventories into the
// tools state. Each command runs as an argument list (outside values only as
// whole arguments, never one beginning with "-"), reading /dev/null, with no
// time-out unless a read says so; its key is busy while it runs and an
// action on a busy key is refused. Homebrew commands run one at a time, in
// the order asked, since Homebrew's lock fails parallel runs.
// Opens developer files in the user's editor (EditorOpener) and acts on
// containers (ContainerActions). Main thread; the background work holds the
// service weakly.
class ToolsService : public QObject, public ToolsServicing {
    Q_OBJECT
public:
    explicit ToolsService(ToolsServiceParts parts, QObject* parent = nullptr);

    void openInEditor(const std::string& path) override;
    void openInEditorAtLine(const std::string& path, long line) override;

    void refreshBrew() override;
    void searchBrew(const std::string& query) override;
    void installBrew(const std::string& name, bool cask) override;
    void uninstallBrew(const BrewItem& item) override;
    void upgradeBrew(const BrewItem& item) override;
    void upgradeAllBrew() override;
    void installGlobal(const std::string& manager, const std::string& name) override;
    void checkGlobalUpdates() override;
    void upgradeGlobal(const GlobalPackage& package) override;
    void uninstallGlobal(const GlobalPackage& package) override;
    void installVersion(const std::string& manager, const std::string& version) override;
    void loadToolPackages(const std::string& toolchain) override;
    void removeToolPackage(const ToolPackage& package, bool permanent) override;
    void upgradeToolPackage(const ToolPackage& package) override;
    void refreshContainers() override;
    void removeImage(const ContainerImage& image) override;
    void removeContainer(const ContainerInstance& container) override;
    void toggleContainer(const ContainerInstance& container) override;
    void pruneDocker() override;

    // The names and the cask set of one `brew search` output (40 names at most).
    struct SearchResults {
        std::vector<std::string> names;
        std::set<std::string> casks;
    };
    static SearchResults parseBrewSearch(const std::string& output);

    // The command frame: marks `key` busy with `label`, runs the command,
    // clears the key, toasts "<label> — done" or "<label> failed — <last
    // error line>", then calls `completion`. Refused (false) while the key
    // is busy.
    bool runTracked(ToolCommand command, const std::string& key, const std::string& label,
                    std::function<void()> completion);

    // The preferred editor, else the first installed one, else "".
    std::string resolvedEditor() const;
    // "~" at the start is the home folder; any other path stays as it is.
    std::string expandedPath(const std::string& path) const;

    // How an opening ended.
    using Opening = EditorOpener::Opening;

signals:
    // After each opening's toast (tests wait on it).
    void openingFinished();
    // After each action's toast and its follow-up, and after each read is
    // published (tests wait on them).
    void actionFinished();
    void readFinished();

private:
    void show(const std::string& text, ToastStyle style, std::optional<std::string> icon) const;
    // Runs one argument list: the program looked up on the search path, the
    // rest as its arguments, /dev/null as its input. A program that is not
    // there fails as the shell would ("<program>: command not found").
    static ShellResult runTool(const ToolsServiceParts& parts, const std::vector<std::string>& arguments,
                               std::optional<double> timeoutSeconds);
    // Homebrew's queue: each job runs after the one before it has ended.
    using BrewJob = std::function<QCoro::Task<>(QPointer<ToolsService>)>;
    void enqueueBrew(BrewJob job);
    static QCoro::Task<> drainBrew(QPointer<ToolsService> self);
    static QCoro::Task<> runFrame(QPointer<ToolsService> self, ToolCommand command, std::string key, std::string label,
                                  std::function<void()> completion);
    void fillActionParts();
    void reloadGlobals();
    void refreshLoadedToolPackages();
    bool refuseOption(const std::string& value, const std::string& label);

    ToolsServiceParts parts_;
    EditorOpener editors_;
    ContainerActions containers_;
    std::deque<BrewJob> brewQueue_;
    std::string latestSearch_;  // only this query's results are published
    bool brewDraining_ = false;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
