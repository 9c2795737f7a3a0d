#pragma once

#include "model/UnixSocket.h"
#include "platform/CommandRunner.h"
#include "platform/ProcessControl.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where lsof is on the tools' search path now; "lsof" when it is not there
// (a run then fails to start, as a missing tool does).
std::string lsofProgram();

// Which processes hold Unix-domain sockets that live at a path: one record
// per path (the first process lsof lists with it), sorted by path; the
// socket type Linux lsof writes after the path is not part of it. Runs
// `lsof -U -F pcn` (a program with its arguments, at most 10 s); a missing,
// failing or late lsof gives what it printed, so an empty or partial list.
// Blocking: never on the main thread.
struct UnixSocketLister {
    // The same from the kernel's own tables, with no lsof: the paths of
    // <procRoot>/net/unix joined by inode with the "socket:[inode]"
    // descriptors of the user's processes (the lowest pid holding a path
    // wins; its command name from <pid>/comm). A path no process of the
    // user holds is left out; an unreadable table gives an empty list.
    static std::vector<UnixSocket> read(const std::string& procRoot, std::uint32_t uid);
    // The two halves of `read`, so one descriptor walk can serve other
    // tables too: the inode and path of each socket of <procRoot>/net/unix
    // bound to a path, and the records once the owners are known.
    static std::map<std::uint32_t, std::string> readTable(const std::string& procRoot);
    static std::vector<UnixSocket> join(const std::map<std::uint32_t, std::string>& pathOf,
                                        const std::map<std::uint32_t, ProcessToken>& owners,
                                        const std::string& procRoot);

    static std::vector<UnixSocket> list(CommandRunner& commands);
    // The field output of `lsof -U -F pcn`, read.
    static std::vector<UnixSocket> parse(std::string_view text);
};

}  // namespace vantry
