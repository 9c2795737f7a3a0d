#pragma once

// A stand-in flatpak on a private PATH, and the test's own record of what
// acts on it leave. The stand-in keeps its installations the way flatpak
// does where the app looks: an installation is made (its repo/) by
// its first install, each install, update and uninstall touches its
// `.changed` (made by a write the first time, its times set after that),
// and a fetch renames the remote's summary into repo/tmp/cache/summaries
// when it differs from the one there.
// As flatpak 1.16 does, an update of one app and an uninstall drop that
// cache, an install and an update of every app keep it, and `remote-ls
// --cached` fails without it. One remote serves both installations.
#include "platform/CommandRunner.h"
#include "support/TestEnvironment.h"

#include "support/GenProperty.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry::test {

namespace flatpakacts {

inline const std::vector<std::string> kApps = {"org.vantry_fixture.Sketch", "org.vantry_fixture.Notes",
                                               "org.vantry_fixture.Tiles"};

// What is done to flatpak outside Vantry, in a terminal or by another
// program: a build published at the remote (which serves both
// installations), an app installed, updated or uninstalled, every app
// updated, the remote's updates listed (a fetch).
struct Published { int app; bool user = false; };
struct Installed { bool user; int app; };
struct Updated { bool user; int app; };
struct UpdatedAll { bool user; };
struct Uninstalled { bool user; int app; };
struct Fetched { bool user; };
using Act = std::variant<Published, Installed, Updated, UpdatedAll, Uninstalled, Fetched>;

inline const char* where(bool user) { return user ? "user" : "system"; }
inline const char* option(bool user) { return user ? "--user" : "--system"; }

inline std::string describe(const Act& act) {
    struct {
        std::string operator()(const Published& a) { return "publish " + kApps[a.app]; }
        std::string operator()(const Installed& a) { return std::string("install ") + where(a.user) + " " + kApps[a.app]; }
        std::string operator()(const Updated& a) { return std::string("update ") + where(a.user) + " " + kApps[a.app]; }
        std::string operator()(const UpdatedAll& a) { return std::string("update all ") + where(a.user); }
        std::string operator()(const Uninstalled& a) {
            return std::string("uninstall ") + where(a.user) + " " + kApps[a.app];
        }
        std::string operator()(const Fetched& a) { return std::string("remote-ls ") + where(a.user); }
    } say;
    return std::visit(say, act);
}

// The command line a person types for an act (none for a publication).
inline std::vector<std::string> arguments(const Act& act) {
    struct {
        std::vector<std::string> operator()(const Published&) { return {}; }
        std::vector<std::string> operator()(const Installed& a) { return {"install", option(a.user), "-y", kApps[a.app]}; }
        std::vector<std::string> operator()(const Updated& a) { return {"update", option(a.user), "-y", kApps[a.app]}; }
        std::vector<std::string> operator()(const UpdatedAll& a) { return {"update", option(a.user), "-y"}; }
        std::vector<std::string> operator()(const Uninstalled& a) {
            return {"uninstall", option(a.user), "-y", kApps[a.app]};
        }
        std::vector<std::string> operator()(const Fetched& a) {
            return {"remote-ls", option(a.user), "--updates", "--app", "--columns=application,version"};
        }
    } say;
    return std::visit(say, act);
}

// Acts on the user's installation, and the system's too where `system`.
inline rc::Gen<Act> acts(bool system) {
    using namespace rc;
    const auto app = gen::inRange(0, static_cast<int>(kApps.size()));
    const auto user = system ? gen::arbitrary<bool>() : gen::just(true);
    return gen::weightedOneOf<Act>({
        {3, gen::map(app, [](int a) -> Act { return Published{a}; })},
        {3, gen::map(gen::pair(user, app), [](auto p) -> Act { return Installed{p.first, p.second}; })},
        {3, gen::map(gen::pair(user, app), [](auto p) -> Act { return Updated{p.first, p.second}; })},
        {1, gen::map(user, [](bool u) -> Act { return UpdatedAll{u}; })},
        {2, gen::map(gen::pair(user, app), [](auto p) -> Act { return Uninstalled{p.first, p.second}; })},
        {1, gen::map(user, [](bool u) -> Act { return Fetched{u}; })},
    });
}

// One installation as the acts left it: the test's own record.
struct Installation {
    bool made = false;
    std::map<std::string, std::string> deployed;              // app -> build
    std::optional<std::map<std::string, std::string>> cache;  // the remote as last fetched
    std::map<std::string, std::string> shown;                 // listed: app -> the build it was offered over
    bool changed = false;                                     // by the acts since `settled`
};

// What the installations hold, and what can be known of their updates
// without a fetch: after a fetch, what the remote offers; after a change
// with the remote's cache there, what the cache offers; with none, what
// was listed for the apps still at the build they were listed over.
struct State {
    std::map<std::string, std::string> remote;
    Installation user;
    Installation system;
    int builds = 0;

    State() {
        for (const auto& app : kApps) remote[app] = "b0";
    }
    Installation& of(bool u) { return u ? user : system; }
    const Installation& of(bool u) const { return u ? user : system; }
    static std::map<std::string, std::string> offers(const Installation& i, const std::map<std::string, std::string>& from) {
        std::map<std::string, std::string> listed;
        for (const auto& [app, build] : i.deployed)
            if (auto found = from.find(app); found != from.end() && found->second != build) listed[app] = build;
        return listed;
    }
    // The acts are over and the app has read what changed.
    void settled() {
        for (Installation* i : {&user, &system}) {
            if (i->cache) {
                i->shown = offers(*i, *i->cache);
            } else {
                std::erase_if(i->shown, [&](const auto& entry) {
                    const auto now = i->deployed.find(entry.first);
                    return now == i->deployed.end() || now->second != entry.second;
                });
            }
        }
    }
    // Check updates fetched every installation that is made.
    void checked() {
        for (Installation* i : {&user, &system}) {
            if (!i->made) continue;
            i->cache = remote;
            i->shown = offers(*i, remote);
        }
    }
    // Applies one act as flatpak does; false when flatpak refuses it.
    bool apply(const Act& act) {
        if (auto* a = std::get_if<Published>(&act)) {
            remote[kApps[a->app]] = "b" + std::to_string(++builds);
            return true;
        }
        Installation& i = of(std::visit([](const auto& a) { return a.user; }, act));
        if (auto* a = std::get_if<Installed>(&act)) {
            if (i.deployed.contains(kApps[a->app])) return false;
            i.made = true;
            i.cache = remote;
            i.deployed[kApps[a->app]] = remote[kApps[a->app]];
        } else if (auto* a = std::get_if<Updated>(&act)) {
            if (!i.deployed.contains(kApps[a->app])) return false;
            i.deployed[kApps[a->app]] = remote[kApps[a->app]];
            i.cache.reset();
        } else if (std::holds_alternative<UpdatedAll>(act)) {
            i.made = true;
            i.cache = remote;
            for (auto& [app, build] : i.deployed) build = remote[app];
        } else if (auto* a = std::get_if<Uninstalled>(&act)) {
            if (!i.deployed.erase(kApps[a->app])) return false;
            i.cache.reset();
        } else if (std::holds_alternative<Fetched>(act)) {
            // The same summary again changes nothing on disk.
            if (i.made && i.cache == remote) return true;
            i.made = true;
            i.cache = remote;
        }
        i.changed = true;
        return true;
    }
    // The ids of the updates the Updates page should list.
    std::set<std::string> listed() const {
        std::set<std::string> ids;
        for (const auto& [app, build] : user.shown) ids.insert("flatpak:user:" + app);
        for (const auto& [app, build] : system.shown) ids.insert("flatpak:system:" + app);
        return ids;
    }
};

}  // namespace flatpakacts

class FlatpakStandIn {
public:
    // The installations are at $FLATPAK_USER_DIR and $FLATPAK_SYSTEM_DIR;
    // the PATH the app searches begins with the stand-in's folder.
    FlatpakStandIn()
        : userDir_("FLATPAK_USER_DIR", folder_ / "user"),
          systemDir_("FLATPAK_SYSTEM_DIR", folder_ / "system"),
          path_("PATH", folder_ / "bin" + ":" + searchPath()) {
        folder_.write("bin/flatpak", script());
        std::filesystem::permissions(folder_ / "bin/flatpak", std::filesystem::perms::owner_all);
        folder_.mkdir("remote");
    }

    std::string program() const { return folder_ / "bin/flatpak"; }
    std::string installation(bool user) const { return folder_ / (user ? "user" : "system"); }

    // The remote offers `build` of `app` from now on.
    void publish(const std::string& app, const std::string& build) const {
        std::ofstream(folder_ / ("remote/" + app)) << build << "\n";
    }
    // What a person types in a terminal: `flatpak <arguments>`.
    ShellResult run(const std::vector<std::string>& arguments) const { return runCommand(program(), arguments, 20); }
    // How often the app read an installation's updates from the cache.
    int cachedReads(bool user) const {
        std::ifstream in(folder_ / "asked.log");
        int reads = 0;
        const std::string wanted = std::string("remote-ls ") + flatpakacts::option(user) + " --updates --app --cached";
        for (std::string line; std::getline(in, line);) reads += line.starts_with(wanted) ? 1 : 0;
        return reads;
    }

    // Does `act` as a person or another program would ("" for the remote's
    // own); true when flatpak took it.
    bool perform(const flatpakacts::Act& act, const flatpakacts::State& after) const {
        using namespace flatpakacts;
        if (auto* a = std::get_if<Published>(&act)) {
            publish(kApps[a->app], after.remote.at(kApps[a->app]));
            return true;
        }
        return run(arguments(act)).succeeded();
    }

private:
    static std::string searchPath() {
        const char* path = std::getenv("PATH");
        return path && *path ? path : "/usr/bin:/bin";
    }
    std::string script() const {
        return R"sh(#!/bin/sh
remote=')sh" + (folder_ / "remote") + R"sh('
echo "$*" >> ')sh" + (folder_ / "asked.log") + R"sh('
case "$1 $2" in
  *--user) inst="$FLATPAK_USER_DIR" ;;
  *--system) inst="$FLATPAK_SYSTEM_DIR" ;;
  *) echo "error: an installation is named here" >&2; exit 2 ;;
esac
verb="$1"; shift 2
cache="$inst/repo/tmp/cache/summaries/fixture.idx"
touched() {
  # Times set as flatpak sets them, without opening the file (touch alone opens it to write).
  if [ -e "$inst/.changed" ]; then touch -h "$inst/.changed"; else : > "$inst/.changed"; fi
}
fetch() {
  mkdir -p "$inst/repo/tmp/cache/summaries"
  part="$inst/repo/tmp/summary.part"
  for f in "$remote"/*; do [ -e "$f" ] && printf '%s\t%s\n' "${f##*/}" "$(cat "$f")"; done > "$part"
  # An unchanged summary leaves the cache as it is.
  if cmp -s "$part" "$cache"; then rm "$part"; else mv "$part" "$cache"; fi
}
offered() {  # the remote's build of $1 as $2 holds it
  [ -f "$2" ] && awk -F '\t' -v id="$1" '$1 == id { print $2 }' "$2"
}
deploy() {
  mkdir -p "$inst/deployed"; cat "$remote/$1" > "$inst/deployed/$1"
}
updates() {  # the deployed apps $1 offers another build of
  for f in "$inst"/deployed/*; do
    [ -e "$f" ] || continue
    b=$(offered "${f##*/}" "$1"); [ -n "$b" ] && [ "$b" != "$(cat "$f")" ] && printf '%s\t%s\n' "${f##*/}" "$b"
  done
  return 0
}
case "$verb $*" in
  "list --app --columns=application,active")
    [ -d "$inst/repo" ] || mkdir -p "$inst/repo"
    for f in "$inst"/deployed/*; do [ -e "$f" ] && printf '%s\t%s\n' "${f##*/}" "$(cat "$f")"; done; exit 0 ;;
  "remote-ls --updates --app --columns=application,version")
    mkdir -p "$inst/repo"; fetch; updates "$cache" ;;
  "remote-ls --updates --app --cached --columns=application,version")
    [ -f "$cache" ] || { echo "error: Unable to load summary from remote fixture: No cached summary for remote 'fixture'" >&2; exit 1; }
    updates "$cache" ;;
  "install -y "*)
    [ -e "$inst/deployed/$2" ] && { echo "$2 is already installed" >&2; exit 1; }
    mkdir -p "$inst/repo"; fetch; deploy "$2"; touched ;;
  "update -y")
    fetch; for f in "$inst"/deployed/*; do [ -e "$f" ] && deploy "${f##*/}"; done; touched ;;
  "update -y "*)
    [ -e "$inst/deployed/$2" ] || { echo "$2 is not installed" >&2; exit 1; }
    fetch; deploy "$2"; rm -f "$cache"; touched ;;
  "uninstall -y "*)
    [ -e "$inst/deployed/$2" ] || { echo "$2 is not installed" >&2; exit 1; }
    rm -f "$inst/deployed/$2" "$cache"; touched ;;
  *) echo "error: not known here: $verb $*" >&2; exit 1 ;;
esac
)sh";
    }

    TempFolder folder_;
    ScopedEnv userDir_;
    ScopedEnv systemDir_;
    ScopedEnv path_;
};

}  // namespace vantry::test
