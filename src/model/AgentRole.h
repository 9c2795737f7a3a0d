#pragma once

#include "base/RawEnum.h"

namespace vantry {

// What kind of AI agent process something is.
enum class AgentRole { cli, mcpServer, headlessBrowser, modelRuntime, editorHelper };

template <>
struct RawNames<AgentRole> {
    static constexpr std::array names{"cli", "mcpServer", "headlessBrowser", "modelRuntime", "editorHelper"};
};

}  // namespace vantry
