#pragma once

#include "files/ScanScope.h"
#include "model/DiskCategory.h"
#include "model/FeatureFlag.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

class CommandRunner;
class Places;

// How a rule's space is given back. Nothing in the app carries a method out:
// it decides how the rule is measured, which tool it needs and whether its
// category counts as reversible.
struct ReclaimMethod {
    struct Move {  // the paths themselves go
        std::vector<std::string> paths;
        friend bool operator==(const Move&, const Move&) = default;
    };
    struct MoveContents {  // what is inside each folder goes; the folders stay
        std::vector<std::string> paths;
        friend bool operator==(const MoveContents&, const MoveContents&) = default;
    };
    struct Command {  // the tool frees it; the size paths estimate the gain
        std::string run;
        std::string tool;
        std::vector<std::string> sizePaths;
        friend bool operator==(const Command&, const Command&) = default;
    };
    struct Docker {
        friend bool operator==(const Docker&, const Docker&) = default;
    };
    struct Brew {
        friend bool operator==(const Brew&, const Brew&) = default;
    };
    struct Simulators {
        friend bool operator==(const Simulators&, const Simulators&) = default;
    };
    using Kind = std::variant<Move, MoveContents, Command, Docker, Brew, Simulators>;

    Kind kind;

    // The program the rule cannot apply without; "" for none.
    std::string neededTool() const;
    // Moved paths come back from the Trash; a tool's cleanup does not.
    bool reversible() const;

    friend bool operator==(const ReclaimMethod&, const ReclaimMethod&) = default;
};

// One measurement of a rule: GB (a tool's own figure for Docker and
// Homebrew) and the folders that exist but could not be listed, whose size
// is unknown rather than zero.
struct RuleReading {
    double gb = 0;
    std::vector<std::string> couldNotLook;

    friend bool operator==(const RuleReading&, const RuleReading&) = default;
};

// What the rules read of the system: tools are found and run through the
// runner; "~" paths and the places the place table knows are answered by
// the table (so "~/Library/Caches" also measures $XDG_CACHE_HOME).
struct RuleSystem {
    CommandRunner* runner = nullptr;
    const Places* places = nullptr;
    // Where a tool lives ("" when it is not installed). Blocking.
    std::function<std::string(std::string_view name)> locate;
    ScanScope scope;
};

// The settings that choose the rules.
struct RuleSettings {
    std::set<FeatureFlag> features;
    bool clearAppCaches = true;
    bool clearBuildArtifacts = true;
    bool clearPackageCaches = true;
};

// A reclaim rule of the cleanup list: a well-known place where apps and
// developer tools keep data that comes back by itself.
struct DiskRule {
    std::string id;      // stable; the user's protected list holds these
    std::string label;
    std::string why;
    std::string symbol;
    ReclaimMethod method;
    ClearCategory category = ClearCategory::appCache;

    friend bool operator==(const DiskRule&, const DiskRule&) = default;

    // The fourteen rules, in table order, made afresh.
    static std::vector<DiskRule> catalog();

    // The rules that apply now, in catalog order: a developer rule needs the
    // developer flag, a tool rule its tool (`toolExists`, asked for every
    // tool rule before its group's setting is looked at), and every rule its
    // group's setting. Linux has no simulators, so that rule never applies.
    static std::vector<DiskRule> applicable(const RuleSettings& settings,
                                            const std::function<bool(std::string_view tool)>& toolExists);

    // Measures the rule. Blocking and slow (walks, tools up to 30 s).
    RuleReading measure(const RuleSystem& system) const;

    // The row of the cleanup list built from the rule, not measured yet.
    DiskCategory row(bool isProtected) const;
};

// A size a tool printed ("1.5GB", "300MB", "2.3GB (45%)") in gigabytes of
// 10^9 bytes, the tool's kB, MB, GB and TB being powers of `step` (1,000 or
// 1,024, as that tool counts); 0 when the text does not begin with a number
// or names no unit.
double parseToolSizeGB(std::string_view text, double step);

// Everything inside the folders ("~" and known places answered by the
// table), and the folders that exist but could not be listed (logged).
struct FolderContents {
    std::vector<std::string> entries;
    std::vector<std::string> couldNotLook;
};
FolderContents folderContents(const std::vector<std::string>& folders, const Places& places);

// The paths a rule names, each answered by the place table ("~" expanded).
std::vector<std::string> rulePaths(const std::vector<std::string>& paths, const Places& places);

// Allocated GB of the paths (each sized once, links not followed).
double sizeInGB(const std::vector<std::string>& paths, const ScanScope& scope);

// What Docker could reclaim, and what Homebrew's cleanup would free; 0 when
// the tool is not installed or prints nothing readable.
double dockerReclaimableGB(const RuleSystem& system);
double brewCleanupGB(const RuleSystem& system);

}  // namespace vantry
