#pragma once

namespace vantry {

// What a checkbox shows: not picked, picked, or a group partly picked.
enum class CheckState { off, on, mixed };

}  // namespace vantry
