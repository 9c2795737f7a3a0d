#pragma once

namespace vantry {

// The groups of system settings the System page lists, each with a page of
// its own.
enum class SystemGroup { screenshots, finder, dock, keyboard, dialogs };

}  // namespace vantry
