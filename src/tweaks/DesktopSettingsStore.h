#pragma once

#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/ToolEnding.h"
#include "tweaks/PreferenceDomainWriting.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vantry {

// The desktop's own settings as preference domains, through its tools run
// as program plus arguments:
//   "gsettings:<schema>"  the user's value by `dconf read` (empty is unset,
//                         so a revert resets rather than pinning the
//                         default; a failed read is never taken for unset),
//                         shown as the schema's default (`gsettings get`)
//                         while unset, writes by `gsettings set` with text
//                         made for the key's type (`gsettings range`),
//                         removal by `gsettings reset`;
//   "kde:<file>#<group>"  `kreadconfig5` / `kwriteconfig5 --file --group
//                         --key`, removal by `--delete`; values are text.
// Every write is read back, whatever the tool's exit: the key's value read
// after it decides. The new value is a change made (even from a tool that
// died after writing); anything else is held against its domain and the
// next synchronize reports it: locked when `gsettings writable` says the
// system's settings lock the key, unchanged when it reads back what it held
// before, else not synchronized; the tool's ending only goes to the log. A missing tool
// or schema makes its keys absent. Safe from any thread; calls run one at a time.
class DesktopSettingsStore final : public PreferenceDomainWriting {
public:
    explicit DesktopSettingsStore(std::shared_ptr<CommandRunner> runner);

    std::optional<PreferenceValue> copyValue(const std::string& key, const std::string& domain) override;
    std::expected<std::optional<PreferenceValue>, ReadRefusal> copyValueForLedger(const std::string& key,
                                                                                 const std::string& domain) override;
    void setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                  const std::string& domain) override;
    std::expected<void, PreferenceStoreError> synchronize(const std::string& domain) override;
    // Asks the tool afresh, so a schema removed since the last look is seen.
    bool hasKey(const std::string& key, const std::string& domain) override;
    // A gsettings key's declared range (`gsettings range`).
    std::optional<IntegerRange> integerRange(const std::string& key, const std::string& domain) override;

    // GVariant text of a value of the given type ("b", "u", "d", "s", or
    // "enum"), as `gsettings set` takes it; nothing when the value does not
    // fit the type.
    static std::optional<std::string> variantText(const PreferenceValue& value, const std::string& type);
    // What `dconf read` printed, read as the type; nothing when unset or
    // when it does not parse as that type. `recordable` is false when the
    // type is outside the four cases (arrays, tuples...).
    static std::optional<PreferenceValue> parseVariant(const std::string& text, const std::string& type);
    static bool recordableType(const std::string& type);
    // Where a key of a domain is kept, for following its changes: a
    // gsettings key's dconf path ("/org/gnome/desktop/interface/enable-animations"),
    // or a KDE key's file name under the config folder ("kwinrc"); nothing
    // for another domain.
    struct KeyPlace {
        enum class Kind { dconf, kdeFile } kind;
        std::string where;
    };
    static std::optional<KeyPlace> placeOf(const std::string& domain, const std::string& key);
    // What `gsettings range` printed, as whole numbers: "range u 100 2000"
    // gives its two ends, "type u" the type's bounds (an unsigned 64-bit
    // type up to the largest signed one); nothing for any other kind.
    static std::optional<IntegerRange> parseRange(const std::string& text);

private:
    struct Location {
        enum class Kind { gsettings, kde } kind;
        std::string schemaOrFile;
        std::string group;
    };
    static std::optional<Location> locate(const std::string& domain);
    // The key's GVariant type (and range) by `gsettings range`; kept once known.
    std::optional<std::string> keyType(const std::string& schema, const std::string& key, bool fresh);
    static std::string dconfPath(const std::string& schema, const std::string& key);
    // The stored text: nothing when unset, `unreadable` when the reader failed.
    std::expected<std::optional<std::string>, ReadRefusal> storedText(const Location& location,
                                                                      const std::string& key);
    // Whether the stored text read is exactly this value (none: unset).
    bool holds(const Location& location, const std::string& key, const std::optional<std::string>& text,
               const std::optional<PreferenceValue>& value);
    // Holds a refused write against its domain, the graver kind kept.
    void refused(const std::string& domain, PreferenceStoreError::Kind kind);
    ShellResult run(const std::string& tool, const std::vector<std::string>& arguments);

    std::shared_ptr<CommandRunner> runner_;
    Log log_;
    std::recursive_mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> types_;
    std::map<std::pair<std::string, std::string>, std::optional<IntegerRange>> ranges_;
    // Domains with a refused write, and how the gravest of them was refused.
    std::map<std::string, PreferenceStoreError::Kind> refused_;
};

// A write of the desktop's settings as a step in the words the user reads:
// KDE's kwriteconfig5 or gsettings, with the store's own time limit.
ToolStep settingsWriteStep(bool kde, std::string doing);

}  // namespace vantry
