#pragma once

#include "base/RawEnum.h"

#include <string>
#include <string_view>

namespace vantry {

class Places;

enum class CleanPathRefusal {
    notAbsolute,
    containsParentTraversal,
    containsControlCharacters,
    criticalPath,
    homeDirectoryRoot,
    endpointSecurityPath,
};

template <>
struct RawNames<CleanPathRefusal> {
    static constexpr std::array names{"notAbsolute",  "containsParentTraversal", "containsControlCharacters",
                                      "criticalPath", "homeDirectoryRoot",       "endpointSecurityPath"};
};

struct CleanPathVerdict {
    bool allowed = true;
    CleanPathRefusal refusal = CleanPathRefusal::notAbsolute;  // when not allowed

    static CleanPathVerdict allow() { return {true, CleanPathRefusal::notAbsolute}; }
    static CleanPathVerdict refuse(CleanPathRefusal refusal) { return {false, refusal}; }

    friend bool operator==(const CleanPathVerdict& left, const CleanPathVerdict& right) {
        return left.allowed == right.allowed && (left.allowed || left.refusal == right.refusal);
    }
};

// The last word on whether a path may ever be offered for cleaning or
// removed. Pure: it never reads the disk. A name the disk can hold (a
// newline, a tab, bytes that are not UTF-8) is judged as any other. The homes it knows are the macOS
// ones, "/home/<name>", and the home folder and the folders beside it that the
// place table answers; on Linux the system's own trees (/root, /boot, /proc,
// /sys, /dev, /etc, /usr, /var/lib, /srv, /snap, /run) are critical, except
// what lies below a volume's top under /run/media/<user>/<volume>.
class CleanPathPolicy {
public:
    static CleanPathVerdict evaluate(std::string_view path);
    static CleanPathVerdict evaluate(std::string_view path, const Places& places);

    // "//" and "/./" collapse, trailing "/." go, one final "/" goes.
    static std::string normalize(std::string_view path);

    // These take the lower-cased, normalised form.
    static bool isEndpointSecurityPath(std::string_view path);
    static bool isSystemScratchArea(std::string_view path);
    static bool isCriticalPath(std::string_view path);
};

}  // namespace vantry
