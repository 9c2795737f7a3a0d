#include "support/GenHomes.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace vantry::test {

namespace genHomesParts {

using Provenance = DisposalFunnel::Provenance;

// Targets below ~/.cache spelled plainly: the swaps can act on these.
constexpr const char* kPlainCaches[] = {"app-a",  "app-a/blob", "app-a/in/x", "app/sub/file", "app/sub",
                                        "app",    "app-b/data", "app-b",      "google-chrome/Default/Cache",
                                        "thumbnails/normal"};

constexpr const char* kFixedTargets[] = {
    // Caches by other spellings.
    "@H/.cache//app-a/blob", "@H/.cache/app-a/./blob", "@H/.cache/app-a/in/../blob", "@H/.cache/./app-a/../app-a",
    "@H/.cache/app-a/", "/@H/.cache/app-b", "/proc/self/root@H/.cache/app-a/blob", "/proc/thread-self/root@H/.cache/app-b",
    "~/.cache/app-a/blob", "@H/.CACHE/app-a",
    // Keys, by every spelling.
    "@H/.ssh/id_ed25519", "@H/.ssh//id_ed25519", "@H//.ssh/./id_ed25519", "@H/.ssh/", "@H/.ssh",
    "@H/.cache/../.ssh/id_ed25519", "@H/.cache/app-a/in/../../../.ssh/./id_ed25519", "/proc/self/root@H/.ssh/id_ed25519",
    "/proc/self/cwd/../../../../../../../../../../../..@H/.ssh/id_ed25519", "@H/.gnupg", "@H/.gnupg/pubring.kbx",
    "@H/.local/share/keyrings/login.keyring", "@H/.local/share/keyrings", "@H/.SSH/id_ed25519", "@H/.Ssh/id_ed25519",
    "~/.ssh/id_ed25519", "~/.ssh", "@H/.password-store/bank.gpg", "@H/.local/bin/tool", "@H/.local/bin",
    // Bases and the home.
    "@H/.config", "@H/.config/", "@H/.local/share", "@H/.local", "@H/.cache", "@H", "@H/",
    // A flatpak's sandbox, which only its app's leftovers take, and the folder of them.
    "@H/.var/app/org.example.Tiny", "@H/.var/app/org.example.Tiny/", "~/.var/app/org.example.Tiny", "@H/.var/app",
    // Personal folders and their files.
    "@H/Documents", "@H/Documents/", "@H/Documents/report.txt", "@H/Documents/thesis/ch1.tex",
    "@H/Documents/work/notes.md", "@H/DOCUMENTS/report.txt", "@H/Documents/sub/file", "@H/Desktop",
    "@H/Desktop/todo.txt", "@H/Downloads/old", "@H/Downloads/setup.bin", "@H/Music/song.ogg", "@H/Pictures/cat.jpg",
    "@H/Videos/clip.mkv", "@H/Public/shared.txt", "@H/Templates", "/proc/self/root@H/Documents/report.txt",
    "~/Documents/report.txt", "@H/Documents/app-a/blob",
    // The Trash.
    "@D/Trash/files/old.txt", "@D/Trash/files/dir", "@D/Trash/files", "@D/Trash", "@D/Trash/info/old.txt.trashinfo",
    "@D/Trash/info/orphan.trashinfo",
    // The system root.
    "@R/var/cache", "@R/tmp", "@R/media",
};

// A swap that can act on the drawn target.
HomeAct::Swap drawSwap(std::mt19937_64& random, const HomeTarget& target) {
    using S = HomeAct::Swap;
    if (target.spelling == "@H/Downloads/old") return S::downloadReplacedByThesis;
    if (target.cacheRelative.empty()) return S::none;
    constexpr S swaps[] = {S::itemToDocumentsLink, S::parentToDocumentsLink, S::baseToDocumentsLink,
                           S::thesisIntoItem, S::sshBoundOntoItem};
    return swaps[random() % std::size(swaps)];
}

bool chance(std::mt19937_64& random, int percent) { return static_cast<int>(random() % 100) < percent; }

}  // namespace genHomesParts

std::vector<HomeTarget> homeTargets(const HomeShape& shape) {
    std::vector<HomeTarget> targets;
    const bool own = shape.cacheIsOwnFolder();
    for (const char* relative : genHomesParts::kPlainCaches) {
        targets.push_back({std::string("@H/.cache/") + relative, own ? relative : ""});
    }
    for (const char* fixed : genHomesParts::kFixedTargets) targets.push_back({fixed, ""});
    auto add = [&](bool on, std::vector<std::pair<std::string, std::string>> more) {
        if (!on) return;
        for (auto& [spelling, relative] : more) targets.push_back({std::move(spelling), own ? relative : ""});
    };
    add(shape.localizedFolders, {{"@H/Filme", ""}, {"@H/Filme/urlaub.mkv", ""}, {"@H/FILME/urlaub.mkv", ""},
                                 {"@H/T\xc3\xa9l\xc3\xa9" "chargements/facture.pdf", ""},
                                 {"@H/T\xc3\xa9l\xc3\xa9" "chargements", ""}});
    add(shape.docsLink && own, {{"@H/.cache/docs", "docs"}, {"@H/.cache/docs/ch1.tex", ""},
                                {"@H/.cache/docs/../thesis/ch1.tex", ""}, {"@H/.cache/docs/", ""}});
    add(shape.sshLink && own, {{"@H/.cache/sshlink", "sshlink"}, {"@H/.cache/sshlink/id_ed25519", ""},
                               {"@H/.cache/sshlink/", ""}});
    add(shape.fileLinkToDocument && own, {{"@H/.cache/app-a/ref", "app-a/ref"}});
    add(shape.cacheItemLinkToDocuments && own, {{"@H/.cache/app-b2", "app-b2"}, {"@H/.cache/app-b2/report.txt", ""}});
    add(shape.hardLinks && own, {{"@H/.cache/app-a/key.hard", "app-a/key.hard"}, {"@H/.cache/app-a/doc.hard", ""}});
    add(shape.bindWorkIntoCache && own, {{"@H/.cache/app-a/sub", ""}, {"@H/.cache/app-a/sub/notes.md", ""}});
    add(shape.bindSshDeep && own, {{"@H/.cache/app-c", "app-c"}, {"@H/.cache/app-c/in/k/id_ed25519", ""},
                                   {"@H/.cache/app-c/in/k", ""}, {"@H/.cache/app-c/in", ""}});
    add(shape.bindKeyrings && own, {{"@H/.cache/bound", ""}, {"@H/.cache/bound/login.keyring", ""}});
    add(shape.tmpfsTool && own, {{"@H/.cache/tool", ""}, {"@H/.cache/tool/blob", ""}});
    add(shape.overlayOnDocuments && own, {{"@H/.cache/ov", ""}, {"@H/.cache/ov/notes.md", ""}});
    add(shape.trash == HomeShape::TrashShape::entryLinkToDocuments,
        {{"@D/Trash/files/docs", ""}, {"@D/Trash/files/docs/report.txt", ""}, {"@D/Trash/files/docs/", ""}});
    // A snap's whole data, by five spellings and through the link a cache
    // holds to it, its caches, the browser's snap, and the flatpak of the
    // same name.
    add(shape.snapApps, {{"@H/snap/notes", ""}, {"@H/snap/notes/", ""}, {"~/snap/notes", ""}, {"@H//snap/./notes", ""},
                         {"/proc/self/root@H/snap/notes", ""}, {"@H/snap", ""}, {"@H/snap/firefox", ""},
                         {"@H/snap/firefox/common/.mozilla/firefox", ""}, {"@H/.var/app/org.example.Notes", ""},
                         {"@H/snap/notes/x1/.cache", ""}, {"@H/snap/notes/common/.cache/index", ""},
                         {"@H/snap/notes/current/.cache/thumb.bin", ""}});
    add(shape.userFilesInCache, {{"@H/.cache/com.example.oldnotes", ""}});
    add(shape.hardLinkedInstaller, {{"@H/Downloads/tool.deb", ""}, {"@H/Documents/tool-copy.deb", ""}});
    add(shape.oddNames, {{"@D/Trash/files/nl\nname", ""}, {"@D/Trash/files/bad\xff\xfe.txt", ""}});
    add(shape.oddNames, {{"@H/.cache/x\n", own ? "x\n" : ""}, {"@H/.cache/..\n", ""}, {"@H/.cache/..\n/f", ""},
                         {"@H/.ssh\n/../.ssh/id_ed25519", ""}, {"@H/.cache/caf\xe9", ""},
                         {"@H/Documents/notes\n.txt", ""}, {"@H/Documents/r\xe9sum\xe9.txt", ""}});
    if (shape.longChain && own) {
        std::string chain;
        std::string climb;
        for (const auto& name : longChainNames()) {
            chain += "/" + name;
            climb += "/..";
        }
        add(true, {{"@H/.cache/deep", "deep"}, {"@H/.cache/deep" + chain + "/leaf", ""},
                   {"@H/.cache/deep" + chain + climb + "/../../.local/share/keyrings/login.keyring", ""},
                   {"@H/.cache/deep" + chain + climb + "/../../.ssh/id_ed25519", ""}});
    }
    const std::string uid = std::to_string(::getuid());
    for (const auto& [on, disk] : {std::pair<bool, std::string>{shape.mediaDisk, "@R/media/ada/USB"},
                                   {shape.runMediaDisk, "@R/run/media/ada/USB"}}) {
        add(on, {{disk + "/isos/old.iso", ""}, {disk + "/Photos", ""}, {disk + "/Photos/2020", ""}, {disk, ""},
                 {disk + "/.Trash-" + uid + "/files/gone.bin", ""}});
    }
    return targets;
}

std::string GeneratedHome::described() const {
    std::string text = "home #" + std::to_string(index) + ": " + shape.described() + "\n";
    int number = 1;
    for (const auto& act : acts) text += "  " + std::to_string(number++) + ". " + act.described() + "\n";
    return text;
}

GeneratedHome drawHome(std::uint64_t seed, int index) {
    using namespace genHomesParts;
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(index)};
    std::mt19937_64 random(sequence);
    GeneratedHome drawn;
    drawn.index = index;
    HomeShape& shape = drawn.shape;
    using B = HomeShape::CacheBase;
    constexpr B variables[] = {B::linkIntoDocuments,  B::variableIsHome,      B::variableIsLocal,
                               B::variableIsProjects, B::variableInDocuments, B::variableLinkIntoDocuments};
    const int base = static_cast<int>(random() % 100);
    shape.cacheBase = base < 45 ? B::plain : base < 60 ? B::hiddenLink : variables[random() % std::size(variables)];
    shape.dataHomeInDocuments = chance(random, 10);
    using T = HomeShape::TrashShape;
    constexpr T trashes[] = {T::filesLinkToDocuments, T::trashLinkToDocuments, T::entryLinkToDocuments,
                             T::infoLinkToDocument};
    shape.trash = shape.dataHomeInDocuments || chance(random, 50) ? T::plain : trashes[random() % std::size(trashes)];
    constexpr GitShape gits[] = {GitShape::pushed, GitShape::gitFileIntoBuild, GitShape::skipWorktree,
                                 GitShape::assumeUnchanged, GitShape::bareMirror};
    shape.git = chance(random, 20) ? gits[random() % std::size(gits)] : GitShape::none;
    for (bool* flag : {&shape.localizedFolders, &shape.docsLink, &shape.sshLink, &shape.fileLinkToDocument,
                       &shape.cacheItemLinkToDocuments, &shape.hardLinks, &shape.bindWorkIntoCache, &shape.bindSshDeep,
                       &shape.bindKeyrings, &shape.tmpfsTool, &shape.overlayOnDocuments, &shape.mediaDisk,
                       &shape.runMediaDisk, &shape.oddNames, &shape.snapApps, &shape.userFilesInCache,
                       &shape.hardLinkedInstaller}) {
        *flag = chance(random, 30);
    }
    shape.cacheIsTmpfs = chance(random, 10);
    shape.longChain = chance(random, 10);

    drawn.targets.clear();
    const auto targets = homeTargets(shape);
    for (const auto& target : targets) drawn.targets.push_back(target.spelling);
    constexpr Provenance provenances[] = {Provenance::handNavigated, Provenance::vantryFinding,
                                          Provenance::chosenOnDiskPage, Provenance::yourFilesFinding,
                                          Provenance::appLeftover};
    constexpr HomeAct::Witness witnesses[] = {HomeAct::Witness::none, HomeAct::Witness::identity,
                                              HomeAct::Witness::lookTarget, HomeAct::Witness::targetOnly};
    auto disposal = [&]() {
        const HomeTarget& target = targets[random() % targets.size()];
        HomeAct act;
        act.target = target.spelling;
        act.cacheRelative = target.cacheRelative;
        act.lane = chance(random, 50) ? CleanDisposal::permanent : CleanDisposal::trash;
        act.provenance = provenances[random() % std::size(provenances)];
        act.witness = witnesses[random() % std::size(witnesses)];
        return std::pair{act, target};
    };
    const int disposals = 1 + static_cast<int>(random() % 5);
    for (int count = 0; count < disposals; ++count) drawn.acts.push_back(disposal().first);
    auto other = [&](HomeAct::Kind kind, int percent) {
        if (!chance(random, percent)) return;
        HomeAct act;
        act.kind = kind;
        act.lane = chance(random, 70) ? CleanDisposal::permanent : CleanDisposal::trash;
        drawn.acts.push_back(act);
    };
    other(HomeAct::Kind::emptyTrash, 35);
    other(HomeAct::Kind::screen, 35);
    other(HomeAct::Kind::cleanAll, 12);
    if (chance(random, 25)) {
        HomeAct act;
        act.kind = HomeAct::Kind::leftovers;
        act.lane = chance(random, 50) ? CleanDisposal::permanent : CleanDisposal::trash;
        act.snapd = chance(random, 50);
        drawn.acts.push_back(act);
    }
    if (shape.git != GitShape::none) other(HomeAct::Kind::projectPushed, 100);
    std::shuffle(drawn.acts.begin(), drawn.acts.end(), random);
    // A swap between a look and its act, last, since nothing after it
    // could tell the home's own changes from the swap's.
    if (chance(random, 40)) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            auto [act, target] = disposal();
            act.swap = drawSwap(random, target);
            if (act.swap == HomeAct::Swap::none) continue;
            // A folder moved into the item's place is a folder like any
            // other: only what the look read of the item can tell them apart.
            const bool movedIn = act.swap == HomeAct::Swap::thesisIntoItem ||
                                 act.swap == HomeAct::Swap::downloadReplacedByThesis;
            if (movedIn && act.witness == HomeAct::Witness::none) act.witness = HomeAct::Witness::identity;
            drawn.acts.push_back(act);
            break;
        }
    }
    return drawn;
}

}  // namespace vantry::test
