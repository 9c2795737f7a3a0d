#pragma once

#include <optional>
#include <string>
#include <string_view>

// Addresses of update feeds built from what an installed app ships (its
// Info.plist, its app-update.yml). Such text is outside input: it is fetched
// only as an https address, and every name or value placed into a path or a
// query is percent-encoded so it stays that one segment or value.
namespace vantry::FeedAddress {

// The text when it is a well-formed https address: the scheme "https"
// (letter case ignored), a non-empty host, and nothing but the characters an
// address may hold (percent escapes included); no spaces, controls or
// non-ASCII characters. Nothing otherwise, for any other scheme too.
std::optional<std::string> https(std::string_view text);

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
// written as "%XX", so a "/", "?", "&" or "#" cannot start a new segment or value.
std::string percentEncoded(std::string_view text);

}  // namespace vantry::FeedAddress
