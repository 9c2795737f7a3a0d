#include "support/GenPathSpellings.h"

#include "platform/PathStandardization.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace vantry::test {

namespace {

// The ground's layout below its root; folders end in "/".
const std::vector<std::string>& groundLayout() {
    static const std::vector<std::string> layout = {
        "base/",       "base/a/",       "base/a/a.txt",   "base/a/a2/",     "base/a/b/",
        "base/a/b/b.txt", "base/a/b/b2/", "base/a/b/c/",  "base/a/b/c/deep.txt", "base/e/",
        "base/e/with space.txt", "base/f/", "base/f/ünï/", "base/top.txt", "outside/",
        "outside/o/",  "outside/o/o2/", "outside/o/p/",   "outside/o/p/p.txt", "outside/o.txt",
        // Twins in case, and names with control characters.
        "base/A/",     "base/A/a.txt",  "base/TOP.txt",   "outside/O.txt",
        "base/e/line\nbreak.txt", "base/e/tab\tfolder/", "base/f/del\x7f.txt", "outside/o/bell\a.txt",
    };
    return layout;
}

// The ground's links below its root: where each lies and what it holds
// ("@" stands for the root); the first two lead inside and outside the base.
struct LinkLayout {
    const char* path;
    const char* target;
    const char* leadsTo;  // relative to the root
    bool dangles;
};
const std::vector<LinkLayout>& linkLayout() {
    static const std::vector<LinkLayout> layout = {
        {"base/in", "a/b", "base/a/b", false},
        {"base/out", "@/outside", "outside", false},
        {"base/e/dangling", "../nowhere", "base/nowhere", true},
        {"base/f/to-top", "../top.txt", "base/top.txt", false},
    };
    return layout;
}

// What a tmpfs of its own inside the base holds, made once it is mounted.
const std::vector<std::string>& ownFileSystemLayout() {
    static const std::vector<std::string> layout = {"base/f/fs/inner.txt", "base/f/fs/deeper/",
                                                    "base/f/fs/deeper/deep.txt"};
    return layout;
}

constexpr const char* kBoundInside = "base/e/inner";
constexpr const char* kOwnFileSystem = "base/f/fs";

bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string caseFolded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool isUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// One name of a spelling and the clean folder or file it reaches.
struct SpellingStep {
    std::string name;
    std::string reaches;
    bool inGround = false;  // detours may be drawn here
};

std::vector<SpellingStep> stepsOf(const std::string& clean, bool inGround) {
    std::vector<SpellingStep> steps;
    std::string reached;
    std::size_t position = 1;
    while (position <= clean.size()) {
        std::size_t slash = clean.find('/', position);
        if (slash == std::string::npos) slash = clean.size();
        if (slash > position) {
            std::string name = clean.substr(position, slash - position);
            reached += "/" + name;
            steps.push_back({std::move(name), reached, inGround});
        }
        position = slash + 1;
    }
    return steps;
}

bool allows(const std::vector<SpellingTwist>& allowed, SpellingTwist twist) {
    return std::find(allowed.begin(), allowed.end(), twist) != allowed.end();
}

// Draws (inside gen::exec) the separators, detours and ending of a spelling
// whose names are `steps`; `detourAt` gives a folder a detour may enter at a
// step, or nothing. A spelling whose last name is a link ends in "/." or
// "/./" (`endThroughLink`), so it names where the link leads, not the link.
PathSpelling drawSpelling(const std::vector<SpellingStep>& steps, bool endsInFolder, bool endThroughLink,
                          const std::vector<SpellingTwist>& allowed,
                          const std::function<std::optional<std::string>(const SpellingStep&)>& detourAt,
                          std::vector<SpellingTwist> used) {
    auto mark = [&](SpellingTwist twist) {
        if (std::find(used.begin(), used.end(), twist) == used.end()) used.push_back(twist);
    };
    enum Separator { plain, doubled, dotted, detour };
    auto separatorAt = [&](const SpellingStep* step) {
        const bool canDetour = step != nullptr && step->inGround && allows(allowed, SpellingTwist::detour);
        auto choice = *rc::gen::weightedElement<int>({
            {12, plain},
            {allows(allowed, SpellingTwist::doubledSlash) ? 2u : 0u, doubled},
            {allows(allowed, SpellingTwist::dotComponent) ? 2u : 0u, dotted},
            {canDetour ? 2u : 0u, detour},
        });
        switch (choice) {
        case doubled:
            mark(SpellingTwist::doubledSlash);
            return std::string(*rc::gen::inRange(2, 4), '/');
        case dotted: {
            mark(SpellingTwist::dotComponent);
            std::string text = "/";
            for (int dots = *rc::gen::inRange(1, 3); dots > 0; --dots) text += "./";
            return text;
        }
        case detour:
            if (auto through = detourAt(*step)) {
                mark(SpellingTwist::detour);
                return "/" + *through + "/../";
            }
            return std::string("/");
        default:
            return std::string("/");
        }
    };

    PathSpelling spelling;
    spelling.text = separatorAt(nullptr);
    for (std::size_t index = 0; index < steps.size(); ++index) {
        spelling.text += steps[index].name;
        if (index + 1 < steps.size()) spelling.text += separatorAt(&steps[index]);
    }
    if (endsInFolder && !steps.empty()) {
        struct Ending {
            SpellingTwist twist;
            const char* text;
        };
        const Ending endings[] = {{SpellingTwist::trailingSlash, "/"},
                                  {SpellingTwist::trailingDot, "/."},
                                  {SpellingTwist::trailingDotSlash, "/./"}};
        int pick = *rc::gen::weightedElement<int>({
            {endThroughLink ? 0u : 9u, -1},
            {allows(allowed, endings[0].twist) && !endThroughLink ? 1u : 0u, 0},
            {allows(allowed, endings[1].twist) ? 1u : 0u, 1},
            {allows(allowed, endings[2].twist) ? 1u : 0u, 2},
        });
        if (pick >= 0) {
            spelling.text += endings[pick].text;
            mark(endings[pick].twist);
        }
    }
    // The process's own root or folder in front, the way /proc shows them.
    const int front = *evenly(rc::gen::weightedElement<int>({
        {16, 0},
        {allows(allowed, SpellingTwist::procSelfRoot) ? 2u : 0u, 1},
        {allows(allowed, SpellingTwist::procSelfCwd) ? 2u : 0u, 2},
    }));
    if (front > 0) {
        const std::string process = *rc::gen::element<std::string>("self", "thread-self", std::to_string(::getpid()));
        if (front == 1) {
            spelling.text = "/proc/" + process + "/root" + spelling.text;
            mark(SpellingTwist::procSelfRoot);
        } else {
            // From the process's folder: down to the target when it lies
            // below, else up to the top and down again.
            const std::string cwd = "/proc/" + process + "/cwd";
            char buffer[PATH_MAX];
            const std::string here = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
            if (here != "/" && spelling.text.starts_with(here + "/")) {
                spelling.text = cwd + spelling.text.substr(here.size());
            } else {
                std::string up = cwd;
                for (std::size_t index = 0; index + 1 < here.size(); ++index) {
                    if (here[index] == '/') up += "/..";
                }
                spelling.text = up + spelling.text;
            }
            mark(SpellingTwist::procSelfCwd);
        }
    }
    std::sort(used.begin(), used.end());
    spelling.twists = std::move(used);
    return spelling;
}

bool makeEntry(const std::string& path, bool folder) {
    if (folder) return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = ::write(fd, "spelled\n", 8) == 8;
    ::close(fd);
    return written;
}

}  // namespace

std::string_view twistName(SpellingTwist twist) {
    switch (twist) {
    case SpellingTwist::doubledSlash: return "doubledSlash";
    case SpellingTwist::dotComponent: return "dotComponent";
    case SpellingTwist::trailingSlash: return "trailingSlash";
    case SpellingTwist::trailingDot: return "trailingDot";
    case SpellingTwist::trailingDotSlash: return "trailingDotSlash";
    case SpellingTwist::detour: return "detour";
    case SpellingTwist::linkInside: return "linkInside";
    case SpellingTwist::linkOutside: return "linkOutside";
    case SpellingTwist::dotDotAfterLink: return "dotDotAfterLink";
    case SpellingTwist::linkAsTarget: return "linkAsTarget";
    case SpellingTwist::bindMount: return "bindMount";
    case SpellingTwist::bindInside: return "bindInside";
    case SpellingTwist::ownFileSystem: return "ownFileSystem";
    case SpellingTwist::procSelfRoot: return "procSelfRoot";
    case SpellingTwist::procSelfCwd: return "procSelfCwd";
    case SpellingTwist::controlCharacter: return "controlCharacter";
    case SpellingTwist::caseVariant: return "caseVariant";
    }
    return "unknown";
}

const std::vector<SpellingTwist>& allTwists() {
    static const std::vector<SpellingTwist> twists = {
        SpellingTwist::doubledSlash,    SpellingTwist::dotComponent,     SpellingTwist::trailingSlash,
        SpellingTwist::trailingDot,     SpellingTwist::trailingDotSlash, SpellingTwist::detour,
        SpellingTwist::linkInside,      SpellingTwist::linkOutside,      SpellingTwist::dotDotAfterLink,
        SpellingTwist::linkAsTarget,    SpellingTwist::bindMount,        SpellingTwist::bindInside,
        SpellingTwist::ownFileSystem,   SpellingTwist::procSelfRoot,     SpellingTwist::procSelfCwd,
        SpellingTwist::controlCharacter, SpellingTwist::caseVariant,
    };
    return twists;
}

const std::vector<SpellingTwist>& lexicalTwists() {
    static const std::vector<SpellingTwist> twists = {
        SpellingTwist::doubledSlash, SpellingTwist::dotComponent, SpellingTwist::trailingSlash,
        SpellingTwist::trailingDot,  SpellingTwist::trailingDotSlash, SpellingTwist::detour,
    };
    return twists;
}

bool PathSpelling::uses(SpellingTwist twist) const {
    return std::find(twists.begin(), twists.end(), twist) != twists.end();
}

bool PathSpelling::lexical() const {
    return std::all_of(twists.begin(), twists.end(), [](SpellingTwist twist) {
        return allows(lexicalTwists(), twist) || twist == SpellingTwist::controlCharacter ||
               twist == SpellingTwist::caseVariant || twist == SpellingTwist::ownFileSystem;
    });
}

bool PathSpelling::throughLink() const {
    return !throughMount() && (uses(SpellingTwist::linkInside) || uses(SpellingTwist::linkOutside) ||
                               uses(SpellingTwist::dotDotAfterLink) || uses(SpellingTwist::procSelfRoot) ||
                               uses(SpellingTwist::procSelfCwd));
}

std::string PathSpelling::described() const {
    std::string text = "\"" + this->text + "\" for \"" + clean + "\" (";
    for (std::size_t index = 0; index < twists.size(); ++index) {
        text += (index ? ", " : "") + std::string(twistName(twists[index]));
    }
    return text + (twists.empty() ? "as it is)" : ")") + (atMountTop ? " at a mount's top" : "");
}

std::expected<SpellingGround, std::string> SpellingGround::make(const std::string& root, bool withMounts) {
    char resolved[PATH_MAX];
    if (::realpath(root.c_str(), resolved) == nullptr) {
        return std::unexpected("cannot resolve " + root + ": " + std::strerror(errno));
    }
    SpellingGround ground;
    ground.root_ = resolved;
    auto made = [&ground](const std::string& entry) -> std::optional<std::string> {
        const bool folder = entry.ends_with('/');
        std::string path = ground.root_ + "/" + (folder ? entry.substr(0, entry.size() - 1) : entry);
        if (!makeEntry(path, folder)) return "cannot make " + path + ": " + std::strerror(errno);
        ground.targets_.push_back(path);
        if (folder) ground.folders_.push_back(path);
        return std::nullopt;
    };
    for (const auto& entry : groundLayout()) {
        if (auto problem = made(entry)) return std::unexpected(*problem);
    }
    for (const auto& link : linkLayout()) {
        std::string target = link.target;
        if (target.starts_with('@')) target = ground.root_ + target.substr(1);
        const std::string path = ground.root_ + "/" + link.path;
        if (::symlink(target.c_str(), path.c_str()) != 0) {
            return std::unexpected("cannot make the link " + path + ": " + std::strerror(errno));
        }
        ground.links_.push_back({path, ground.root_ + "/" + link.leadsTo, link.dangles});
    }
    if (withMounts) {
        const std::string own = ground.root_ + "/" + kOwnFileSystem;
        if (::mkdir(own.c_str(), 0755) != 0 || !mountTmpfs(own)) {
            return std::unexpected("cannot mount a tmpfs at " + own + ": " + std::strerror(errno));
        }
        ground.mounts_.push_back(own);
        ground.targets_.push_back(own);
        ground.folders_.push_back(own);
        for (const auto& entry : ownFileSystemLayout()) {
            if (auto problem = made(entry)) return std::unexpected(*problem);
        }
        const std::string inside = ground.root_ + "/" + kBoundInside;
        if (::mkdir(inside.c_str(), 0755) != 0 || !bindMount(ground.boundInsideSource(), inside)) {
            return std::unexpected("cannot bind " + ground.boundInsideSource() + " at " + inside + ": " + std::strerror(errno));
        }
        ground.mounts_.push_back(inside);
        std::string bound = ground.root_ + "/bound";
        if (::mkdir(bound.c_str(), 0755) != 0 || !bindMount(ground.boundSource(), bound)) {
            return std::unexpected("cannot bind " + ground.boundSource() + " at " + bound + ": " + std::strerror(errno));
        }
        ground.mounts_.push_back(bound);
        ground.bound_ = bound;
    }
    return ground;
}

const SpellingGround::Link* SpellingGround::linkAt(const std::string& clean) const {
    for (const auto& link : links_) {
        if (link.path == clean) return &link;
    }
    return nullptr;
}

std::optional<std::string> SpellingGround::boundInside() const {
    if (!bound_) return std::nullopt;
    return root_ + "/" + kBoundInside;
}

std::optional<std::string> SpellingGround::ownFileSystem() const {
    if (!bound_) return std::nullopt;
    return root_ + "/" + kOwnFileSystem;
}

bool SpellingGround::holdsMount(const std::string& clean) const {
    return std::any_of(mounts_.begin(), mounts_.end(),
                       [&](const std::string& point) { return point != clean && isUnder(point, clean); });
}

std::optional<std::string> SpellingGround::caseTwinOf(const std::string& clean) const {
    const std::string folded = caseFolded(clean);
    for (const auto& target : targets_) {
        if (target != clean && caseFolded(target) == folded) return target;
    }
    return std::nullopt;
}

std::expected<std::string, std::string> SpellingGround::add(const std::string& relative) {
    const bool folder = relative.ends_with('/');
    const std::string trimmed = folder ? relative.substr(0, relative.size() - 1) : relative;
    if (!(trimmed.starts_with("base/") || trimmed.starts_with("outside/")) || standardizePath("/" + trimmed) != "/" + trimmed) {
        return std::unexpected("not a clean path under base/ or outside/: " + relative);
    }
    std::string path = root_;
    std::size_t position = 0;
    while (position <= trimmed.size()) {
        std::size_t slash = trimmed.find('/', position);
        if (slash == std::string::npos) slash = trimmed.size();
        path += "/" + trimmed.substr(position, slash - position);
        const bool last = slash == trimmed.size();
        const bool makesFolder = !last || folder;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode) || (makesFolder && !S_ISDIR(info.st_mode))) {
                return std::unexpected(path + " is there and is not a folder");
            }
        } else if (!makeEntry(path, makesFolder)) {
            return std::unexpected("cannot make " + path + ": " + std::strerror(errno));
        }
        if (std::find(targets_.begin(), targets_.end(), path) == targets_.end()) {
            targets_.push_back(path);
            if (makesFolder) folders_.push_back(path);
        }
        position = slash + 1;
    }
    return path;
}

bool SpellingGround::isFolder(const std::string& clean) const {
    return std::find(folders_.begin(), folders_.end(), clean) != folders_.end();
}

bool SpellingGround::inBase(const std::string& clean) const { return isUnder(clean, base()); }

std::vector<std::string> SpellingGround::foldersIn(const std::string& clean) const {
    std::vector<std::string> names;
    for (const auto& folder : folders_) {
        if (folder.size() > clean.size() + 1 && folder.starts_with(clean + "/") &&
            folder.find('/', clean.size() + 1) == std::string::npos) {
            names.push_back(folder.substr(clean.size() + 1));
        }
    }
    return names;
}

rc::Gen<PathSpelling> genSpelling(const SpellingGround& ground) {
    std::vector<std::string> links;
    for (const auto& link : ground.links()) links.push_back(link.path);
    auto target = evenly(rc::gen::weightedOneOf<std::string>({
        {9, rc::gen::elementOf(ground.targets())},
        {1, rc::gen::elementOf(links)},
    }));
    return rc::gen::mapcat(target, [ground](const std::string& drawn) { return genSpellingOf(ground, drawn); });
}

rc::Gen<PathSpelling> genSpellingOf(const SpellingGround& ground, std::string target,
                                    std::vector<SpellingTwist> allowed) {
    return rc::gen::exec([ground, target, allowed] {
        const bool isLink = ground.linkAt(target) != nullptr;
        // At most one way round: a link, ".." after one, a bind mount, or the
        // plain folders; a link that is the target is reached plainly.
        struct Way {
            SpellingTwist twist;
            std::string replaced;  // the clean folder the way stands for
            std::string by;        // the path that reaches it
        };
        std::vector<std::optional<Way>> ways = {std::nullopt};
        // A way through a link that ends at the target itself needs an ending that goes through it.
        const bool canEndThrough = ground.isFolder(target) && (allows(allowed, SpellingTwist::trailingDot) ||
                                                               allows(allowed, SpellingTwist::trailingDotSlash));
        auto fits = [&](const std::string& replaced) { return target != replaced || canEndThrough; };
        auto offer = [&](SpellingTwist twist, const std::string& replaced, const std::string& by, bool fitting) {
            if (!isLink && allows(allowed, twist) && isUnder(target, replaced) && fitting) {
                ways.push_back(Way{twist, replaced, by});
            }
        };
        offer(SpellingTwist::linkInside, ground.linkInsideTarget(), ground.linkInside(), fits(ground.linkInsideTarget()));
        offer(SpellingTwist::linkOutside, ground.linkOutsideTarget(), ground.linkOutside(),
              fits(ground.linkOutsideTarget()));
        // ".." after a link leaves the folder the link leads to.
        const std::string aboveInside = ground.linkInsideTarget().substr(0, ground.linkInsideTarget().rfind('/'));
        offer(SpellingTwist::dotDotAfterLink, aboveInside, ground.linkInside() + "/..", true);
        offer(SpellingTwist::dotDotAfterLink, ground.root(), ground.linkOutside() + "/..", true);
        if (ground.bound()) {
            offer(SpellingTwist::bindMount, ground.boundSource(), *ground.bound(), true);
            offer(SpellingTwist::bindInside, ground.boundInsideSource(), *ground.boundInside(), true);
        }
        const auto way = *evenly(rc::gen::elementOf(ways));

        std::vector<SpellingStep> steps;
        std::vector<SpellingTwist> used;
        std::string rest = target;
        if (way) {
            steps = stepsOf(way->by, false);
            steps.back().reaches = way->replaced;
            rest = target.substr(way->replaced.size());
            used.push_back(way->twist);
        } else {
            steps = stepsOf(target, false);
            rest.clear();
        }
        for (auto& step : stepsOf(rest, false)) {
            step.reaches = steps.back().reaches + step.reaches;
            steps.push_back(std::move(step));
        }
        for (auto& step : steps) step.inGround = isUnder(step.reaches, ground.root()) && ground.isFolder(step.reaches);

        // What the target is, whatever the spelling allows.
        if (isLink) used.push_back(SpellingTwist::linkAsTarget);

        // The target, or a folder on its way, has a twin in case.
        for (std::size_t slash = ground.root().size(); slash != std::string::npos; slash = target.find('/', slash + 1)) {
            if (ground.caseTwinOf(target.substr(0, target.find('/', slash + 1)))) {
                used.push_back(SpellingTwist::caseVariant);
                break;
            }
        }
        const auto own = ground.ownFileSystem();
        if (own && isUnder(target, *own)) used.push_back(SpellingTwist::ownFileSystem);

        auto detourAt = [&ground](const SpellingStep& step) -> std::optional<std::string> {
            auto folders = ground.foldersIn(step.reaches);
            if (folders.empty()) return std::nullopt;
            return *rc::gen::elementOf(folders);
        };
        const bool throughLinkToIt = way && (way->twist == SpellingTwist::linkInside ||
                                             way->twist == SpellingTwist::linkOutside) && target == way->replaced;
        PathSpelling spelling =
            drawSpelling(steps, !isLink && ground.isFolder(target), throughLinkToIt, allowed, detourAt, std::move(used));
        spelling.clean = target;
        // The target's own name, or a detour's.
        if (holdsControlCharacter(spelling.text)) {
            spelling.twists.push_back(SpellingTwist::controlCharacter);
            std::sort(spelling.twists.begin(), spelling.twists.end());
        }
        const bool boundTop = way && (way->twist == SpellingTwist::bindMount || way->twist == SpellingTwist::bindInside) &&
                              target == way->replaced;
        spelling.atMountTop = boundTop || (own && target == *own);
        return spelling;
    });
}

rc::Gen<PathSpelling> genLexicalSpelling(std::string clean) {
    return rc::gen::exec([clean] {
        auto steps = stepsOf(clean, true);
        auto detourAt = [](const SpellingStep&) -> std::optional<std::string> { return *genFileName(); };
        PathSpelling spelling = drawSpelling(steps, true, false, lexicalTwists(), detourAt, {});
        spelling.clean = clean;
        return spelling;
    });
}

std::string dotDotAsText(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        std::string name = text.substr(start, slash - start);
        if (name == ".." && !names.empty() && !names.back().empty() && names.back() != "." && names.back() != "..") {
            names.pop_back();
        } else {
            names.push_back(std::move(name));
        }
        start = slash + 1;
    }
    std::string joined;
    for (std::size_t index = 0; index < names.size(); ++index) joined += (index ? "/" : "") + names[index];
    return joined;
}

rc::Gen<std::string> genFileName() {
    return rc::gen::exec([] {
        auto letters = [](int least, int most) {
            int count = *rc::gen::inRange(least, most + 1);
            std::string text;
            for (int index = 0; index < count; ++index) text += *rc::gen::inRange('a', static_cast<char>('z' + 1));
            return text;
        };
        switch (*rc::gen::weightedElement<int>({{6, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}})) {
        case 1: return letters(1, 6) + std::to_string(*rc::gen::inRange(0, 100));
        case 2: return letters(1, 6) + "." + *rc::gen::element<std::string>("txt", "cache", "d", "tar.gz");
        case 3: return "." + letters(1, 6);
        case 4: return letters(1, 4) + " " + letters(1, 4);
        case 5: return "-" + letters(1, 5);
        case 6: return *rc::gen::element<std::string>("ünï", "日本語", "café", "Ωmega");
        default: return letters(1, 8);
        }
    });
}

rc::Gen<std::string> genCleanPath() { return genCleanPath(6); }

rc::Gen<std::string> genCleanPath(int maxDepth) {
    return rc::gen::exec([maxDepth] {
        int depth = *rc::gen::inRange(1, std::max(1, maxDepth) + 1);
        std::string path;
        for (int level = 0; level < depth; ++level) path += "/" + *genFileName();
        return path;
    });
}

}  // namespace vantry::test
