#include "tweaks/FileSystemLedgerStore.h"

#include "base/SystemErrorText.h"

#include "platform/OwnFolders.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace vantry {

std::string FileSystemLedgerStore::defaultPath() { return applicationSupportFolder() + "/system-ledger.json"; }

FileSystemLedgerStore::FileSystemLedgerStore(std::optional<std::string> path)
    : log_("system-ledger"), file_(path ? *path : defaultPath(), Log("system-ledger")) {}

std::vector<PreferenceLedgerEntry> FileSystemLedgerStore::load() {
    std::lock_guard lock(mutex_);
    auto bytes = file_.load();
    if (!bytes) return {};
    try {
        auto json = nlohmann::json::parse(*bytes);
        if (!json.is_array()) throw nlohmann::json::type_error::create(302, "the ledger is not an array", &json);
        return json.get<std::vector<PreferenceLedgerEntry>>();
    } catch (const nlohmann::json::exception&) {
        log_.error("system ledger at {} could not be decoded — treating it as empty", pub(file_.path()));
        // Kept aside now, so the next save cannot write over what it held.
        file_.setAside(AsideReason::damaged, "could not be decoded");
        return {};
    }
}

bool FileSystemLedgerStore::save(const std::vector<PreferenceLedgerEntry>& entries) {
    std::lock_guard lock(mutex_);
    std::string text;
    try {
        text = nlohmann::json(entries).dump(2) + "\n";
    } catch (const nlohmann::json::exception& error) {
        log_.error("could not write the system ledger: {}", pub(std::string(error.what())));
        return false;
    }
    const std::string folder = std::filesystem::path(file_.path()).parent_path().string();
    if (!makeFolders(folder)) {
        log_.error("could not write the system ledger: {}", pub("the folder " + folder + " could not be made"));
        return false;
    }
    if (auto written = file_.write(text); !written) {
        log_.error("could not write the system ledger: {}", pub(systemErrorText(written.error())));
        return false;
    }
    return true;
}

}  // namespace vantry
