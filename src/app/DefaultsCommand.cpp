#include "app/DefaultsCommand.h"

#include "base/SystemErrorText.h"

#include "base/RawEnum.h"
#include "model/FeatureFlag.h"
#include "platform/PreferenceDomain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <optional>
#include <ostream>

namespace vantry::DefaultsCommand {

namespace {

constexpr std::string_view kUsageText =
    "Usage: vantry --defaults write <key> true|false\n"
    "       vantry --defaults read <key>\n"
    "       vantry --defaults delete <key>\n";

std::string knownKeys() {
    std::string list;
    for (FeatureFlag flag : allCases<FeatureFlag>()) {
        if (!list.empty()) list += ", ";
        list += featureFlagKey(flag);
    }
    return list;
}

std::optional<FeatureFlag> flagNamed(const std::string& key) {
    for (FeatureFlag flag : allCases<FeatureFlag>()) {
        if (featureFlagKey(flag) == key) return flag;
    }
    return std::nullopt;
}

// The spellings the platform's defaults command takes for a boolean.
std::optional<bool> booleanNamed(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true" || text == "yes" || text == "1") return true;
    if (text == "false" || text == "no" || text == "0") return false;
    return std::nullopt;
}

int usage(std::ostream& err, std::string_view problem) {
    err << "vantry --defaults: " << problem << "\n" << kUsageText;
    return kUsage;
}

int notWritten(std::ostream& err, const PreferenceDomain& domain, std::error_code why) {
    err << "vantry --defaults: could not write " << domain.filePath() << ": " << systemErrorText(why) << "\n";
    return kNotWritten;
}

// Why the domain's folder cannot take a new file, said before the store tries
// (its own failure would only say it keeps off the file).
std::error_code folderProblem(const std::string& file) {
    const std::string folder = file.substr(0, file.rfind('/'));
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return {errno, std::generic_category()};
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return {errno, std::generic_category()};
    return {};
}

}  // namespace

bool isRequested(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments.front() == "--defaults";
}

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (!isRequested(arguments) || arguments.size() < 3) return usage(err, "a verb and a key are needed.");
    const std::string& verb = arguments[1];
    const std::string& key = arguments[2];
    std::size_t wanted = verb == "write" ? 4 : 3;
    if (verb != "write" && verb != "read" && verb != "delete") return usage(err, "unknown verb \"" + verb + "\".");
    if (!flagNamed(key)) return usage(err, "unknown key \"" + key + "\"; the keys are " + knownKeys() + ".");
    if (arguments.size() != wanted) {
        return usage(err, verb == "write" ? "write needs a key and one value." : verb + " takes a key only.");
    }

    auto domain = PreferenceDomain::standard();
    if (verb != "read") {
        if (auto problem = folderProblem(domain->filePath())) return notWritten(err, *domain, problem);
    }
    if (verb == "read") {
        auto value = domain->object(key);
        if (!value) {
            err << "vantry --defaults: " << key << " is not set (off).\n";
            return kNoValue;
        }
        auto reading = value->boolReading();
        if (!reading) {
            err << "vantry --defaults: " << key << " holds a value that is not a boolean (off).\n";
            return kNoValue;
        }
        out << (*reading ? "true" : "false") << "\n";
        return kDone;
    }
    if (verb == "delete") {
        if (!domain->hasObject(key)) return kDone;
        return domain->remove(key) ? kDone : notWritten(err, *domain, domain->lastWriteError());
    }
    auto value = booleanNamed(arguments[3]);
    if (!value) return usage(err, "\"" + arguments[3] + "\" is not a boolean; " + key + " takes true or false.");
    if (!domain->set(key, PropertyValue(*value))) return notWritten(err, *domain, domain->lastWriteError());
    return kDone;
}

}  // namespace vantry::DefaultsCommand
