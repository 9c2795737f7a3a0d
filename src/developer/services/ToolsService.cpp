#include "developer/services/ToolsService.h"

#include "base/PathText.h"
#include "base/services/BackgroundLane.h"
#include "developer/EditorChoices.h"
#include "developer/services/ToolsState.h"
#include "platform/DetachedLaunch.h"
#include "platform/Places.h"
#include "platform/qt/WorkspaceURL.h"
#include "processes/CommandPresence.h"

#include <QUrl>

namespace vantry {

namespace {

constexpr double kEditorToolSeconds = 120;
constexpr const char* kOpenedSymbol = "arrow.up.right.square";

}  // namespace

ToolsService::ToolsService(ToolsServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    if (parts_.home.empty()) parts_.home = Places::current().home();
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (!parts_.installedEditors) parts_.installedEditors = [] { return EditorChoices::installedEditors(); };
    if (!parts_.editorEntry) {
        parts_.editorEntry = [](const std::string& name) {
            return EditorChoices::resolve(EditorChoices::installedEntries(), name);
        };
    }
    if (!parts_.findCommand) parts_.findCommand = [](std::string_view name) { return vantry::findCommand(name); };
    if (!parts_.launch) {
        auto find = parts_.findCommand;
        parts_.launch = [find](const std::vector<std::string>& arguments) {
            if (arguments.empty()) return false;
            const std::string program = arguments.front().starts_with('/') ? arguments.front() : find(arguments.front());
            return !program.empty() && launchDetached(program, arguments, std::nullopt).has_value();
        };
    }
    if (!parts_.openWithDefault) {
        parts_.openWithDefault = [](const std::string& path) {
            return openWorkspaceURL(QUrl::fromLocalFile(QString::fromStdString(path)));
        };
    }
    fillActionParts();
}

std::string ToolsService::resolvedEditor() const {
    if (!parts_.tools->preferredEditor().empty()) return parts_.tools->preferredEditor();
    auto installed = parts_.installedEditors();
    return installed.empty() ? std::string() : installed.front();
}

std::string ToolsService::expandedPath(const std::string& path) const {
    return path.starts_with('~') ? parts_.home + path.substr(1) : path;
}

void ToolsService::toast(const std::string& text, ToastStyle style) const {
    if (parts_.showToast) parts_.showToast(text, style, style == ToastStyle::error ? std::nullopt : std::optional<std::string>(kOpenedSymbol));
}

bool ToolsService::launchEntry(const ToolsServiceParts& parts, const std::string& editor, const std::string& path) {
    auto entry = parts.editorEntry(editor);
    if (!entry) return false;
    auto arguments = DesktopApplications::launchArguments(*entry, path);
    return !arguments.empty() && parts.launch(arguments);
}

void ToolsService::openInEditor(const std::string& path) {
    runOpen(QPointer(this), expandedPath(path), resolvedEditor());
}

QCoro::Task<> ToolsService::runOpen(QPointer<ToolsService> self, std::string path, std::string editor) {
    if (editor.empty()) {
        if (self->parts_.openWithDefault(path)) {
            self->toast("Opened", ToastStyle::info);
        } else {
            self->toast("Couldn't open " + lastPathComponent(path) + ".", ToastStyle::error);
        }
        emit self->openingFinished();
        co_return;
    }
    const ToolsServiceParts parts = self->parts_;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, editor, path] { return launchEntry(parts, editor, path); });
    const bool launched = co_await pending;
    if (!self) co_return;
    if (launched) {
        self->toast("Opened in " + editor, ToastStyle::info);
    } else {
        self->toast("Couldn't open " + lastPathComponent(path) + " in " + editor + ".", ToastStyle::error);
    }
    emit self->openingFinished();
}

void ToolsService::openInEditorAtLine(const std::string& path, long line) {
    runOpenAtLine(QPointer(this), expandedPath(path), line, resolvedEditor());
}

QCoro::Task<> ToolsService::runOpenAtLine(QPointer<ToolsService> self, std::string path, long line, std::string editor) {
    const ToolsServiceParts parts = self->parts_;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, editor, path, line] {
        if (auto command = EditorChoices::lineCommand(editor, path, line, parts.findCommand)) {
            const std::string program = command->front();
            command->erase(command->begin());
            if (parts.commands->run(program, *command, kEditorToolSeconds).exit == 0) return Opening::atLine;
        }
        if (editor.empty()) return Opening::leftToSystem;
        return launchEntry(parts, editor, path) ? Opening::withoutLine : Opening::failed;
    });
    Opening opening = co_await pending;
    if (!self) co_return;
    const std::string file = lastPathComponent(path);
    if (opening == Opening::leftToSystem && !self->parts_.openWithDefault(path)) opening = Opening::failed;
    const std::string label = editor.empty() ? std::string("your editor") : editor;
    switch (opening) {
        case Opening::atLine:
            self->toast("Opened " + file + ":" + std::to_string(line) + " in " + label, ToastStyle::info);
            break;
        case Opening::withoutLine:
        case Opening::leftToSystem: self->toast("Opened " + file + " in " + label, ToastStyle::info); break;
        case Opening::failed: self->toast("Couldn't open " + file + " in " + label + ".", ToastStyle::error); break;
    }
    emit self->openingFinished();
}

}  // namespace vantry
