#pragma once

#include <set>
#include <string>
#include <string_view>

namespace vantry {

// The lower-case extensions (without the dot) of installers and of archives.
const std::set<std::string, std::less<>>& installerExtensions();  // dmg, pkg, mpkg
const std::set<std::string, std::less<>>& archiveExtensions();    // zip, tar, gz, tgz, bz2, xz, 7z, rar, sit
// Words that say nothing about which product a file is ("setup", "macos"...).
const std::set<std::string, std::less<>>& installerNoiseWords();

// The product a file name stands for, so that an installer and the app it
// installs give the same key: the last extension removed, lower-cased, the
// runs of letters (any script) kept in order without the noise words, joined
// without separator. "Orbit Setup 120.0.dmg" and "Orbit.app" both give
// "orbit"; "12345.zip" gives "".
std::string installerNameKey(std::string_view fileName);

}  // namespace vantry
