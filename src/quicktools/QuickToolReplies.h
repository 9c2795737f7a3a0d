#pragma once

#include "tweaks/PreferenceValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// What the quick tools make of the answers of the tools and files they read.
namespace QuickToolReplies {

// Whether a line of `pactl subscribe` ("Event 'change' on source #1") tells
// of something that can move the default source's volume: any event on a
// source (not a source-output, a stream's) or on the server (its default
// source). Anything else, or a line of another shape, does not.
bool soundEventTouchesInput(std::string_view line);

// The interface of the IPv4 default route in /proc/net/route text: the
// entry with destination 00000000 and mask 00000000 that is up (flag 1),
// with the lowest metric (the first of equals). Lines that do not parse
// are skipped; nothing when no default route is there.
std::optional<std::string> defaultRouteInterface(std::string_view routeTable);

// The first "NN%" of `pactl get-source-volume` (0 to 65535, as pactl may
// report boosts over 100); nothing when the text holds none.
std::optional<int> sourceVolumePercent(std::string_view pactlText);

// The trimmed answer of the public-address service when it is an address:
// at most 45 characters, no space or markup, and read by inet_pton as
// IPv4 or IPv6. Nothing otherwise.
std::optional<std::string> publicAddress(std::string_view body);

// Whether a stored hidden-files value means shown: a Boolean as it is, text
// "1", "true" or "yes" in any case, a number other than zero; nothing or
// anything else means hidden.
bool hiddenFilesShown(const std::optional<PreferenceValue>& stored);

}  // namespace QuickToolReplies

}  // namespace vantry
