// The two file actions: showing files in the file manager and copying a text.
#include "disk/services/DiskService.h"

#include "base/CountWording.h"
#include "platform/Places.h"
#include "platform/qt/FileManagerReveal.h"

namespace vantry {

void DiskService::revealInFinder(const std::vector<std::string>& paths) {
    if (paths.empty() || !parts_.reveal) return;
    std::vector<std::string> expanded;
    for (const auto& path : paths) {
        expanded.push_back(path == "~" || path.starts_with("~/") ? parts_.places->home() + path.substr(1) : path);
    }
    // A press that can show nothing says why, never nothing at all.
    if (const Outcome shown = parts_.reveal(expanded); shown.isFailure()) {
        toast(outcomeSentence(shown, kRevealAct), ToastStyle::error, "exclamationmark.triangle");
        return;
    }
    toast(formatCountMessage("{count, plural, =1 {Shown in Files} other {Shown # items in Files}}",
                             static_cast<std::int64_t>(paths.size())),
          ToastStyle::info, "folder");
}

void DiskService::copyToPasteboard(const std::string& text) {
    parts_.putOnPasteboard(text);
    toast("Copied", ToastStyle::success, "doc.on.doc");
}

void DiskService::copySecretToPasteboard(const std::string& text) {
    parts_.putSecretOnPasteboard(text);
    toast("Copied", ToastStyle::success, "doc.on.doc");
}

}  // namespace vantry
