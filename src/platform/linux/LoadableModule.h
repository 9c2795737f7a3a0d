#pragma once

#include <string>
#include <vector>

namespace vantry {

// The one loader of this program's own modules (platform/DigestModule.h,
// platform/FormatsModule.h). Each typed wrapper calls it once and casts the
// answer to its module's table.

// The module's table from `entrySymbol` in the first candidate that loads and
// accepts `version`; nullptr when none does, logged once in a sentence that
// ends with `whatIsLost` ("PDF previews are unavailable").
const void* loadModule(const std::string& fileName, const char* entrySymbol, int version,
                       const std::string& whatIsLost);

// The places a module is looked for, in order: the modules' folder where the
// install puts it beside this program, then this program's own folder (a
// build tree).
std::vector<std::string> moduleCandidates(const std::string& programFolder, const std::string& fileName);

}  // namespace vantry
