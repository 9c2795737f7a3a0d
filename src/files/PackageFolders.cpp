#include "files/PackageFolders.h"

#include "base/PathText.h"
#include "base/TextCase.h"

#include <algorithm>
#include <array>
#include <string>

namespace vantry {

namespace {

constexpr std::array<std::string_view, 38> kPackageExtensions{
    "app",          "appex",         "bundle",      "component", "docset",    "framework", "kext",
    "mdimporter",   "plugin",        "prefpane",    "qlgenerator", "saver",   "xpc",       "photoslibrary",
    "photolibrary", "musiclibrary",  "imovielibrary", "tvlibrary", "fcpbundle", "logicx",  "band",
    "rtfd",         "pages",         "numbers",     "key",       "xcodeproj", "xcworkspace", "playground",
    "sparsebundle", "mpkg",          "pkg",         "workflow",  "action",    "scptd",     "vst",
    "vst3",         "lrdata",        "wdgt"};

}  // namespace

bool PackageFolders::isPackageName(std::string_view name) {
    std::string extension = lowercased(pathExtension(name));
    if (extension.empty()) return false;
    return std::find(kPackageExtensions.begin(), kPackageExtensions.end(), extension) != kPackageExtensions.end();
}

}  // namespace vantry
