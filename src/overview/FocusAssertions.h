#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Whether a Focus is on, from the file the system keeps its Focus
// assertions in ("<home>/Library/DoNotDisturb/DB/Assertions.json", at most
// 1 MiB): on, off, or unknown (nothing) when the file cannot be read or is
// not in the shape read here. Blocking; never throws.
namespace FocusAssertions {

inline constexpr std::uintmax_t kSizeLimit = 1'048'576;

enum class Decoded { on, off, notInShape };

// The home folder with the file's place appended as plain text; made once.
const std::string& path();

std::optional<bool> isOn(const std::string& path);
// The file's bytes; nothing when it cannot be opened, measured or read, or
// is larger than the limit.
std::optional<std::vector<std::uint8_t>> contents(const std::string& path);
Decoded decode(const std::vector<std::uint8_t>& bytes);
// The assertion ids the invalidation records of "data" name.
std::set<std::string> invalidatedUUIDs(const nlohmann::json& data);

}  // namespace FocusAssertions

}  // namespace vantry
