#pragma once

#include "platform/CommandRunner.h"

#include <string>
#include <utility>
#include <vector>

namespace vantry::test {

// Archives made on the spot by python3's own zipfile and tarfile: each entry
// a name and its contents, a name ending in "/" a folder. False when python3
// could not make it.
using ArchiveEntries = std::vector<std::pair<std::string, std::string>>;

inline bool writeArchive(const std::string& path, const ArchiveEntries& entries, bool zip) {
    static constexpr const char* kScript =
        "import io, sys, tarfile, zipfile\n"
        "path, kind, rest = sys.argv[1], sys.argv[2], sys.argv[3:]\n"
        "pairs = list(zip(rest[0::2], rest[1::2]))\n"
        "if kind == 'zip':\n"
        "    with zipfile.ZipFile(path, 'w') as z:\n"
        "        for name, data in pairs: z.writestr(name, data)\n"
        "else:\n"
        "    with tarfile.open(path, 'w:gz') as t:\n"
        "        for name, data in pairs:\n"
        "            info = tarfile.TarInfo(name.rstrip('/'))\n"
        "            if name.endswith('/'): info.type = tarfile.DIRTYPE\n"
        "            else: info.size = len(data.encode())\n"
        "            t.addfile(info, io.BytesIO(data.encode()))\n";
    std::vector<std::string> arguments{"-c", kScript, path, zip ? "zip" : "tar"};
    for (const auto& [name, data] : entries) {
        arguments.push_back(name);
        arguments.push_back(data);
    }
    return runCommand("/usr/bin/python3", arguments, 60.0).exit == 0;
}

inline bool writeZip(const std::string& path, const ArchiveEntries& entries) { return writeArchive(path, entries, true); }
// Compressed with gzip.
inline bool writeTar(const std::string& path, const ArchiveEntries& entries) { return writeArchive(path, entries, false); }

}  // namespace vantry::test
