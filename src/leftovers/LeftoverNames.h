#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// What an entry's name says once cleaned up: a reverse-domain identifier
// (team prefix removed), a plain name, or a UUID.
struct LeftoverNameKey {
    struct Identifier {
        std::string text;
        friend bool operator==(const Identifier&, const Identifier&) = default;
    };
    struct Name {
        std::string text;
        friend bool operator==(const Name&, const Name&) = default;
    };
    struct Uuid {
        friend bool operator==(const Uuid&, const Uuid&) = default;
    };
    std::variant<Identifier, Name, Uuid> value;
    friend bool operator==(const LeftoverNameKey&, const LeftoverNameKey&) = default;
};

// Everything the leftovers engine learns from an entry's name. Pure string
// functions; comparisons are lower-cased unless said otherwise.
namespace LeftoverJudge {

// ".savedState", ".plist", ".binarycookies", ".sfl", ".sfl2", ".sfl3", in that order.
const std::vector<std::string>& fileSuffixes();
// The 36 beginnings of a reverse-domain identifier, "group." first.
const std::vector<std::string>& identifierPrefixes();

// The first file suffix that ends the name (without case) taken off; at most one.
std::string withoutFileSuffix(std::string_view name);
// "Foo 2" and "Foo 2024-01-02" -> "Foo"; "My App" stays.
std::string withoutCopyNumber(std::string_view name);
// "ABCDE12345.com.foo" -> "com.foo": ten upper-case letters or digits, one a digit.
std::string withoutTeamPrefix(std::string_view name);
bool isUUID(std::string_view text);
bool looksLikeIdentifier(std::string_view name);
LeftoverNameKey nameKey(std::string_view name);
// The first preference name (suffix removed) that is an identifier and not
// "com.apple.security…".
std::optional<std::string> containerIdentifier(const std::vector<std::string>& preferenceNames);
// "com.foo.bar.tool" -> "com.foo.bar.tool", "com.foo.bar", "com.foo".
std::vector<std::string> lineage(std::string_view identifier);
bool isAppleIdentifier(std::string_view identifier);
std::string productIdentifier(std::string_view identifier);
// "com.foo.helper" -> "Foo".
std::string ownerName(std::string_view identifier);
bool isGenericName(std::string_view word);
// Lower-cased, only Unicode letters and numbers kept.
std::string squashed(std::string_view text);
// Split at ".", "_" and " ", empty pieces dropped.
std::vector<std::string> nameTokens(std::string_view name);
bool carriesUUID(std::string_view name);
// The name begins with the app name at a boundary ("." "-" "_" or a digit follows).
bool nameBeginsWith(std::string_view name, std::string_view appName);
// "db.sqlite-wal" -> "db.sqlite"; for "-wal", "-shm", "-journal", "-lock".
std::optional<std::string> sidecarBase(std::string_view name);

// The pieces of an app, vendor or folder name the corpus compares: cut at
// "-", "@" and "_", empty pieces dropped, order and case kept.
std::vector<std::string> referenceNameTokens(std::string_view name);
// "sketch-pad-pro" -> "Sketch Pad Pro"; a piece with an upper-case letter stays.
std::string tokenName(std::string_view token);

}  // namespace LeftoverJudge

}  // namespace vantry
