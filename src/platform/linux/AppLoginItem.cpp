#include "platform/AppLoginItem.h"

#include "platform/AtomicFile.h"
#include "platform/AutostartEntries.h"
#include "platform/OwnFolders.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vantry {

namespace {

// Characters that make a desktop entry's Exec word need quotes.
constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`";

// The Exec= value that starts this one program with no arguments: quoted
// when it must be (escaping ", `, $ and \ inside), "%" doubled, then the
// value's own escaping of backslashes.
std::optional<std::string> execValue(const std::string& program) {
    if (program.empty() || program.front() != '/') return std::nullopt;
    if (std::any_of(program.begin(), program.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return std::nullopt;
    }
    std::string word;
    if (program.find_first_of(kReserved) == std::string::npos) {
        word = program;
    } else {
        word = "\"";
        for (char c : program) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') word += '\\';
            word += c;
        }
        word += '"';
    }
    std::string value;
    for (char c : word) {
        if (c == '%') value += '%';
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

}  // namespace

std::string_view userMessage(AppLoginItem::Error error) {
    switch (error) {
        case AppLoginItem::Error::notWritten: return "Your autostart folder could not be written.";
        case AppLoginItem::Error::notRemoved: return "Vantry's autostart entry could not be removed.";
        case AppLoginItem::Error::unusableExecutable:
            return "Vantry's location cannot be written into an autostart entry.";
    }
    return "";
}

AutostartLoginItem::AutostartLoginItem(DesktopApplications::Folders folders, std::string executable)
    : folders_(std::move(folders)), executable_(std::move(executable)) {}

std::string AutostartLoginItem::path() const {
    return AutostartEntries::folders(folders_).front() + "/" + std::string(kFileName);
}

std::optional<std::string> AutostartLoginItem::entryText(const std::string& executable) {
    auto exec = execValue(executable);
    if (!exec) return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vantry\n"
           "Comment=Watch memory, processor, temperatures, fans, battery and disk, and clean up safely\n"
           "Exec=" + *exec + "\n"
           "Icon=com.dunmarrow.vantry\n"
           "Terminal=false\n";
}

AppLoginItem::Status AutostartLoginItem::status() const {
    // What a registration killed mid-write left beside the entry.
    removeStaleTemporaryFilesOnce(path());
    auto entry = DesktopApplications::readEntry(path(), std::string(kFileName), folders_.language);
    return entry && AutostartEntries::startsAtLogin(*entry) ? Status::enabled : Status::notRegistered;
}

std::expected<void, AppLoginItem::Error> AutostartLoginItem::registerItem() {
    auto text = entryText(executable_);
    if (!text) return std::unexpected(Error::unusableExecutable);
    if (!makeFolders(AutostartEntries::folders(folders_).front())) return std::unexpected(Error::notWritten);
    if (!writeFileAtomically(path(), *text)) return std::unexpected(Error::notWritten);
    return {};
}

std::expected<void, AppLoginItem::Error> AutostartLoginItem::unregisterItem() {
    if (::unlink(path().c_str()) != 0 && errno != ENOENT) return std::unexpected(Error::notRemoved);
    return {};
}

}  // namespace vantry
