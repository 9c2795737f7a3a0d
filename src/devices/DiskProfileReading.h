#pragma once

#include "model/DiskProfile.h"
#include "platform/CommandRunner.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace vantry {

// The startup disk's profile as the system's disk utility prints it
// ("diskutil info /", 10 s). Fields it did not print stay empty or false;
// where the utility does not exist (Linux) the profile is empty. Blocking.
DiskProfile readDiskProfile(CommandRunner& runner);

// The profile from the utility's text.
DiskProfile diskProfileFrom(std::string_view text);

// The value of the first line ("Key: value") whose key is one of `keys`; "".
std::string diskProfileField(std::string_view text, std::initializer_list<std::string_view> keys);

}  // namespace vantry
