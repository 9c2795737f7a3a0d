#include "ui/TopLevelPalette.h"

#include <algorithm>

namespace vantry {

namespace {

constexpr StockRoleColor kRoles[] = {
    {StockRole::window, "surface-floor"},        {StockRole::windowText, "ink-label"},
    {StockRole::base, "surface-card"},           {StockRole::alternateBase, "surface-well"},
    {StockRole::text, "ink-body"},               {StockRole::button, "surface-fill"},
    {StockRole::buttonText, "ink-body"},         {StockRole::highlight, "brand-2"},
    {StockRole::highlightedText, "white"},       {StockRole::placeholderText, "ink-muted"},
    {StockRole::toolTipBase, "surface-raised"},  {StockRole::toolTipText, "ink-body"},
    {StockRole::link, "accent-text"},            {StockRole::mid, "hairline"},
};

constexpr StockPairing kPairings[] = {
    {StockRole::windowText, StockRole::window, "a window's, sheet's or popup's own text on its ground"},
    {StockRole::text, StockRole::window, "a stock label on a sheet's or popup's ground"},
    {StockRole::text, StockRole::base, "fields and lists"},
    {StockRole::text, StockRole::alternateBase, "alternate list rows"},
    {StockRole::placeholderText, StockRole::base, "field prompts"},
    {StockRole::buttonText, StockRole::button, "stock buttons"},
    {StockRole::highlightedText, StockRole::highlight, "selected rows and menu items"},
    {StockRole::toolTipText, StockRole::toolTipBase, "tooltips"},
    {StockRole::link, StockRole::window, "links on a sheet's ground"},
    {StockRole::link, StockRole::base, "links in fields and lists"},
};

}  // namespace

std::span<const StockRoleColor> topLevelPalette() { return kRoles; }

ColorName topLevelColor(StockRole role) {
    const auto* found = std::find_if(std::begin(kRoles), std::end(kRoles),
                                     [role](const StockRoleColor& entry) { return entry.role == role; });
    return found != std::end(kRoles) ? found->name : ColorName("surface-floor");
}

std::span<const StockPairing> topLevelPairings() { return kPairings; }

}  // namespace vantry
