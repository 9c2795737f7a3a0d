#pragma once

namespace vantry {

// The selected tab of the menu-bar popover.
enum class PTab { status, memory, disk, projects, network };

// The stage of the one-step free-up flow.
enum class Phase { overview, freeing, freed };

// What the free-up flow is freeing.
enum class FreeKind { cache, proc, disk };

// Whether the process list shows processes or apps.
enum class ProcView { processes, apps };

}  // namespace vantry
