#include "disk/services/DiskFileActions.h"

#include "base/CountWording.h"
#include "disk/services/DiskServiceCore.h"
#include "platform/Places.h"
#include "platform/qt/FileManagerReveal.h"

namespace vantry {

DiskFileActions::DiskFileActions(DiskServiceCore& core) : core_(core) {}

void DiskFileActions::reveal(const std::vector<std::string>& paths) {
    if (paths.empty() || !core_.parts.reveal) return;
    std::vector<std::string> expanded;
    for (const auto& path : paths) {
        expanded.push_back(path == "~" || path.starts_with("~/") ? core_.parts.places->home() + path.substr(1) : path);
    }
    // A press that can show nothing says why, never nothing at all.
    if (const Outcome shown = core_.parts.reveal(expanded); shown.isFailure()) {
        core_.toast(outcomeSentence(shown, kRevealAct), ToastStyle::error, "exclamationmark.triangle");
        return;
    }
    core_.toast(formatCountMessage("{count, plural, =1 {Shown in Files} other {Shown # items in Files}}",
                                   static_cast<std::int64_t>(paths.size())),
                ToastStyle::info, "folder");
}

void DiskFileActions::copy(const std::string& text) {
    core_.parts.putOnPasteboard(text);
    core_.toast("Copied", ToastStyle::success, "doc.on.doc");
}

void DiskFileActions::copySecret(const std::string& text) {
    core_.parts.putSecretOnPasteboard(text);
    core_.toast("Copied", ToastStyle::success, "doc.on.doc");
}

}  // namespace vantry
