/*
 * Holds a fixed table of symbol drawings as complete SVG documents and hands one out by name. The
 * two macros wrap the shape markup at compile time, so an entry is a plain string constant and a
 * lookup builds no markup at run time. svg() scans the table and answers an empty array for a name
 * it lacks; it does not fall back on its own, so a caller that wants a picture whatever the name
 * turns to fallbackSvg(). The data is constant, so calls share no changing state and may come in
 * any order.
 */
#include "ui/views/OwnSymbols.h"

#include <array>
#include <utility>

namespace vantry {

namespace {

// The outline style. An element drawn as lines ends its last attribute, takes these attributes and
// then closes. The leading blank keeps them apart from the attribute before, as XML requires. The
// fill has to be switched off because SVG fills shapes black by default; an element without STROKE
// or a fill of its own relies on that default to come out solid. The pen lies half on each side of
// the path, so a circle of radius 9 reaches 10 from the centre and spans 2 to 22, just as the
// solid discs of radius 10 do.
#define STROKE R"( fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round")"
// Adds the root element by joining adjacent string literals, so body must be literals, not a
// variable. The view box gives a 24 by 24 grid with y growing downward; no width or height is set,
// so the renderer decides the size. C++ requires a space between a literal and a macro name after
// it, else the name reads as a literal suffix. A plain raw literal ends at the first closing
// bracket followed by a quote, which a transform attribute contains, so the entries with
// transforms use the svg delimiter.
#define SVG(body) R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)" body "</svg>"

constexpr std::pair<std::string_view, const char*> kDrawings[] = {
    {"hourglass",
     SVG(R"(<path d="M6.5 3h11M6.5 21h11M7.5 3c0 4.5 4.5 6 4.5 9s-4.5 4.5-4.5 9M16.5 3c0 4.5-4.5 6-4.5 9s4.5 4.5 4.5 9")" STROKE "/>")},
    {"speaker.wave.2.fill",
     SVG(R"(<path d="M3.5 9h3.5l5-4.5v15L7 15H3.5z"/><path d="M15.5 9a4.2 4.2 0 0 1 0 6M18.5 6.2a8.2 8.2 0 0 1 0 11.6")" STROKE "/>")},
    {"cursorarrow", SVG(R"(<path d="M6 3.5v15l4-4 2.8 6 2.4-1.1-2.8-6H18z"/>)")},
    {"circle.dotted",
     SVG(R"(<circle cx="12" cy="12" r="9" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" stroke-dasharray="0.1 4.6"/>)")},
    {"clock.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM11 6.5h2v5.1l3.6 2.1-1 1.7-4.6-2.7z"/>)")},
    {"pause.circle",
     SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M10 8.5v7M14 8.5v7")" STROKE "/>")},
    {"chevron.up.chevron.down", SVG(R"(<path d="M8 9.5l4-4 4 4M8 14.5l4 4 4-4")" STROKE "/>")},
    {"hand.raised",
     SVG(R"(<path d="M8 12V5.5a1.5 1.5 0 0 1 3 0V11M11 11V4a1.5 1.5 0 0 1 3 0v7M14 11V5.5a1.5 1.5 0 0 1 3 0V14c0 4-2.5 7-6.5 7-2.7 0-4.3-1.4-5.5-3.6L3.3 14a1.4 1.4 0 0 1 2.4-1.4L8 15")" STROKE "/>")},
    {"clock.arrow.circlepath",
     SVG(R"(<path d="M4.5 12a7.5 7.5 0 1 0 2.2-5.3L4 9.4M4 4.5v4.9h4.9M12 8v4.5l3 2")" STROKE "/>")},
    {"checkmark.shield",
     SVG(R"(<path d="M12 2.5 19.5 5.5v6c0 4.6-3.1 8.3-7.5 10-4.4-1.7-7.5-5.4-7.5-10v-6z")" STROKE R"(/><path d="M8.5 12l2.5 2.5 4.5-5")" STROKE "/>")},
    {"bell.slash",
     SVG(R"(<path d="M6 17h12l-1.5-2V10.5a4.5 4.5 0 0 0-7.2-3.6M7.5 10.5V15L6 17M10 20h4M4 4l16 16")" STROKE "/>")},
    {"clock.badge.exclamationmark",
     SVG(R"(<path d="M19.5 12.5a8 8 0 1 1-7-8M11.5 8v4.5l3 2")" STROKE R"(/><path d="M19 3v4.5")" STROKE R"(/><circle cx="19" cy="10.5" r="1"/>)")},
    {"mic.slash",
     SVG(R"(<rect x="9" y="3" width="6" height="11" rx="3")" STROKE R"(/><path d="M5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21M4 4l16 16")" STROKE "/>")},
    {"mic.slash.fill",
     SVG(R"(<rect x="9" y="3" width="6" height="11" rx="3"/><path d="M5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21M4 4l16 16")" STROKE "/>")},
    {"network",
     SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><ellipse cx="12" cy="12" rx="4" ry="9")" STROKE
         R"(/><path d="M3.5 9h17M3.5 15h17")" STROKE "/>")},
    {"globe",
     SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><ellipse cx="12" cy="12" rx="4" ry="9")" STROKE
         R"(/><path d="M3.5 9h17M3.5 15h17")" STROKE "/>")},
    {"terminal",
     SVG(R"(<rect x="3" y="4.5" width="18" height="15" rx="3")" STROKE R"(/><path d="M7.5 9.5l3 2.5-3 2.5M12.5 15h4")" STROKE "/>")},
    {"questionmark.circle",
     SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M9.5 9.5a2.5 2.5 0 1 1 3.6 2.2c-.7.4-1.1 1-1.1 1.8v.5")" STROKE R"(/><circle cx="12" cy="16.8" r="1.2"/>)")},
    {"xmark.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M9 9l6 6M15 9l-6 6")" STROKE "/>")},
    {"wifi.slash",
     SVG(R"(<path d="M3.5 9.5a12 12 0 0 1 17 0M6.5 12.7a7.5 7.5 0 0 1 11 0M9.5 15.8a3.2 3.2 0 0 1 5 0")" STROKE
         R"(/><circle cx="12" cy="19" r="1.3"/><path d="M4 3.5l16 17")" STROKE "/>")},
    {"arrow.left.arrow.right",
     SVG(R"(<path d="M4 8.5h15M15 4.5l4 4-4 4M20 15.5H5M9 11.5l-4 4 4 4")" STROKE "/>")},
    {"sidebar.right",
     SVG(R"(<rect x="3" y="4.5" width="18" height="15" rx="3")" STROKE R"(/><path d="M15 4.5v15")" STROKE "/>")},
    {"flag", SVG(R"(<path d="M5.5 21V4M5.5 4.5h12l-2.5 4 2.5 4h-12")" STROKE "/>")},
    {"bolt.slash",
     SVG(R"(<path d="M13.5 3 6 13.5h5.5L10.5 21 18 10.5h-5.5z")" STROKE R"(/><path d="M4 3.5l16 17")" STROKE "/>")},
    {"checkmark", SVG(R"(<path d="M5 12.5l4.5 4.5L19 7.5")" STROKE "/>")},
    {"xmark", SVG(R"(<path d="M6.5 6.5l11 11M17.5 6.5l-11 11")" STROKE "/>")},
    {"arrow.up", SVG(R"(<path d="M12 19V5M6 11l6-6 6 6")" STROKE "/>")},
    {"arrow.down", SVG(R"(<path d="M12 5v14M6 13l6 6 6-6")" STROKE "/>")},
    {"arrow.right", SVG(R"(<path d="M5 12h14M13 6l6 6-6 6")" STROKE "/>")},
    {"ellipsis", SVG(R"(<circle cx="6" cy="12" r="1.7"/><circle cx="12" cy="12" r="1.7"/><circle cx="18" cy="12" r="1.7"/>)")},
    {"ellipsis.circle",
     SVG(R"(<circle cx="12" cy="12" r="9")" STROKE
         R"(/><circle cx="8" cy="12" r="1.3"/><circle cx="12" cy="12" r="1.3"/><circle cx="16" cy="12" r="1.3"/>)")},
    {"square.grid.2x2",
     SVG(R"(<rect x="4" y="4" width="6.5" height="6.5" rx="1.8")" STROKE R"(/><rect x="13.5" y="4" width="6.5" height="6.5" rx="1.8")" STROKE
         R"(/><rect x="4" y="13.5" width="6.5" height="6.5" rx="1.8")" STROKE R"(/><rect x="13.5" y="13.5" width="6.5" height="6.5" rx="1.8")" STROKE "/>")},
    {"shippingbox", SVG(R"(<path d="M12 3 20 7v10l-8 4-8-4V7zM4 7l8 4 8-4M12 11v10M8 5l8 4")" STROKE "/>")},
    {"app.badge",
     SVG(R"(<rect x="3.5" y="5.5" width="15" height="15" rx="4")" STROKE R"(/><circle cx="18.5" cy="5.5" r="3.5"/>)")},
    {"tv", SVG(R"(<rect x="3" y="5" width="18" height="12" rx="2.5")" STROKE R"(/><path d="M8 20.5h8")" STROKE "/>")},
    {"tv.fill", SVG(R"(<rect x="3" y="4" width="18" height="13" rx="2.5"/><path d="M8 20.5h8")" STROKE "/>")},
    {"person.2",
     SVG(R"(<circle cx="9" cy="8" r="3.3"/><path d="M3 19.5c0-3.6 2.7-6 6-6s6 2.4 6 6z"/>)"
         R"(<circle cx="16.5" cy="7.5" r="2.7"/><path d="M16.2 12.6c2.9-.3 4.8 2.1 4.8 5.4h-4.3c-.2-2.1-.9-3.9-2.3-5.1.6-.2 1.2-.3 1.8-.3z"/>)")},
    {"puzzlepiece.extension",
     SVG(R"(<path d="M9 6V4.8a2 2 0 0 1 4 0V6h4a1 1 0 0 1 1 1v4h-1.2a2 2 0 0 0 0 4H18v4a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-4h1.2a2 2 0 0 0 0-4H5V7a1 1 0 0 1 1-1z" fill="none" stroke="#000" stroke-width="1.8" stroke-linejoin="round"/>)")},
    {"puzzlepiece.extension.fill",
     SVG(R"(<path d="M9 6V4.8a2 2 0 0 1 4 0V6h4a1 1 0 0 1 1 1v4h-1.2a2 2 0 0 0 0 4H18v4a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-4h1.2a2 2 0 0 0 0-4H5V7a1 1 0 0 1 1-1z"/>)")},
    {"person.crop.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2.5a9.5 9.5 0 1 1 0 19a9.5 9.5 0 1 1 0-19zM12 6.5a3.2 3.2 0 1 0 0 6.4a3.2 3.2 0 1 0 0-6.4zM6.3 17.6c1.3-1.9 3.3-3 5.7-3s4.4 1.1 5.7 3a7.4 7.4 0 0 1-11.4 0z"/>)")},
    {"gearshape",
     SVG(R"(<circle cx="12" cy="12" r="6.2" fill="none" stroke="#000" stroke-width="2"/>)"
         R"(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="3" stroke-dasharray="3.26 3.26"/>)"
         R"(<circle cx="12" cy="12" r="2.2" fill="none" stroke="#000" stroke-width="1.8"/>)")},
    {"gearshape.2",
     SVG(R"svg(<g transform="translate(1.5 6.5) scale(.7)"><circle cx="12" cy="12" r="6.2" fill="none" stroke="#000" stroke-width="2.6"/>)svg"
         R"svg(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="3.6" stroke-dasharray="3.26 3.26"/></g>)svg"
         R"svg(<g transform="translate(12.5 1) scale(.45)"><circle cx="12" cy="12" r="6.2" fill="none" stroke="#000" stroke-width="3.4"/>)svg"
         R"svg(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="4.6" stroke-dasharray="3.26 3.26"/></g>)svg")},
    {"arrow.up.right", SVG(R"(<path d="M7 17 17 7M9 7h8v8")" STROKE "/>")},
    {"arrow.down.right", SVG(R"(<path d="M7 7l10 10M17 9v8H9")" STROKE "/>")},
    {"arrow.up.right.square",
     SVG(R"(<rect x="3.5" y="3.5" width="17" height="17" rx="4")" STROKE R"(/><path d="M9 15l6-6M10 9h5v5")" STROKE "/>")},
    {"circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE "/>")},
    {"bolt", SVG(R"(<path d="M13.5 2.5 5 13.5h6l-1 8 8.5-11h-6z")" STROKE "/>")},
    {"bolt.fill", SVG(R"(<path d="M13.5 2.5 5 13.5h6l-1 8 8.5-11h-6z" stroke="#000" stroke-width="1.5" stroke-linejoin="round"/>)")},
    {"gear",
     SVG(R"(<circle cx="12" cy="12" r="6.2" fill="none" stroke="#000" stroke-width="2"/>)"
         R"(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="3" stroke-dasharray="3.26 3.26"/>)"
         R"(<circle cx="12" cy="12" r="2.2" fill="none" stroke="#000" stroke-width="1.8"/>)")},
    {"dot.radiowaves.up.forward",
     SVG(R"(<circle cx="6" cy="18" r="2"/><path d="M6 11.5a6.5 6.5 0 0 1 6.5 6.5M6 6a12 12 0 0 1 12 12")" STROKE "/>")},
    {"dot.radiowaves.left.and.right",
     SVG(R"(<circle cx="12" cy="12" r="2"/><path d="M8 8.5a5 5 0 0 0 0 7M16 8.5a5 5 0 0 1 0 7M5 5.5a9.5 9.5 0 0 0 0 13M19 5.5a9.5 9.5 0 0 1 0 13")" STROKE "/>")},
    {"av.remote",
     SVG(R"(<rect x="7.5" y="2.5" width="9" height="19" rx="3")" STROKE R"(/><circle cx="12" cy="7.5" r="1.6"/><circle cx="12" cy="13" r="1"/><circle cx="12" cy="16.5" r="1"/>)")},
    {"pencil.tip", SVG(R"(<path d="M8 3h8l-4 18zM10.2 13h3.6")" STROKE "/>")},
    {"hifispeaker",
     SVG(R"(<rect x="5.5" y="2.5" width="13" height="19" rx="2.5")" STROKE R"(/><circle cx="12" cy="14.5" r="3.5")" STROKE R"(/><circle cx="12" cy="7" r="1.3"/>)")},
    {"moon", SVG(R"(<path d="M20 14.5A8.5 8.5 0 1 1 9.5 4a7 7 0 0 0 10.5 10.5z")" STROKE "/>")},
    {"photo",
     SVG(R"(<rect x="3" y="5" width="18" height="14" rx="2.5")" STROKE R"(/><circle cx="9" cy="10" r="1.7"/><path d="M4 17l5-4.5 3.5 3 3-2.5 4.5 4")" STROKE "/>")},
    {"headphones",
     SVG(R"(<path d="M4 16v-3a8 8 0 0 1 16 0v3")" STROKE R"(/><rect x="3.5" y="14" width="4" height="6.5" rx="1.5"/><rect x="16.5" y="14" width="4" height="6.5" rx="1.5"/>)")},
    {"display",
     SVG(R"(<rect x="2.5" y="4" width="19" height="12.5" rx="2")" STROKE R"(/><path d="M9 20.5h6M12 16.5v4")" STROKE "/>")},
    {"scanner",
     SVG(R"(<rect x="3" y="10" width="18" height="8" rx="2")" STROKE R"(/><path d="M5 7.5 19 4.5M7 14h6")" STROKE "/>")},
    {"watch.analog",
     SVG(R"(<circle cx="12" cy="12" r="6")" STROKE R"(/><path d="M9 6.5 9.8 2.5h4.4l.8 4M9 17.5l.8 4h4.4l.8-4M12 9v3l2 1.5")" STROKE "/>")},
    {"pause.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM8.8 7.5h2.4v9H8.8zM12.8 7.5h2.4v9h-2.4z"/>)")},
    {"hand.tap",
     SVG(R"(<path d="M9 20l-3.5-5.2a1.5 1.5 0 0 1 2.4-1.8L9.5 15V7a1.5 1.5 0 0 1 3 0v5.5l4.3 1a2 2 0 0 1 1.5 2.3L17.5 20")" STROKE R"(/><path d="M6.5 6.5a4.5 4.5 0 0 1 8 0")" STROKE "/>")},
    {"leaf.fill", SVG(R"(<path d="M20 4C9 4 4 9 4.5 16.5L3 20l1.5.5 1.6-3.1C13.5 18 20 13 20 4z"/>)")},
    {"lock.shield",
     SVG(R"(<path d="M12 2.5 19.5 5.5v6c0 4.6-3.1 8.3-7.5 10-4.4-1.7-7.5-5.4-7.5-10v-6z")" STROKE R"(/><rect x="9" y="11" width="6" height="5" rx="1"/><path d="M10 11V9.5a2 2 0 0 1 4 0V11")" STROKE "/>")},
    {"info.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM10.8 10.5h2.4v7h-2.4zM12 6a1.5 1.5 0 1 1 0 3a1.5 1.5 0 1 1 0-3z"/>)")},
    {"checkmark.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM7.2 12.3l1.6-1.6 2.3 2.3 4.9-4.9 1.6 1.6-6.5 6.5z"/>)")},
    {"xmark.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM8.2 9.6l1.4-1.4 2.4 2.4 2.4-2.4 1.4 1.4-2.4 2.4 2.4 2.4-1.4 1.4-2.4-2.4-2.4 2.4-1.4-1.4 2.4-2.4z"/>)")},
    {"minus.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM7 10.8h10v2.4H7z"/>)")},
    {"checkmark.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M8 12.3l2.8 2.8L16.2 9.5")" STROKE "/>")},
    {"stop.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><rect x="8.8" y="8.8" width="6.4" height="6.4" rx="1"/>)")},
    {"exclamationmark.circle",
     SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M11 6.8h2v6.4h-2z"/><circle cx="12" cy="16.4" r="1.2"/>)")},
    {"hand.raised",
     SVG(R"(<path d="M8 12V6a1.5 1.5 0 0 1 3 0v5M11 11V4.5a1.5 1.5 0 0 1 3 0V11M14 11V5.5a1.5 1.5 0 0 1 3 0V13c0 4.5-2.5 8-6.5 8-2.6 0-4.2-1.4-5.4-3.6L3.6 14.6a1.5 1.5 0 0 1 2.6-1.5L8 15.5")" STROKE "/>")},
    {"wand.and.stars",
     SVG(R"(<path d="M4 20 15 9M13.5 7.5l3 3")" STROKE
         R"(/><path d="M18 2.5c.2 1.6.9 2.3 2.5 2.5-1.6.2-2.3.9-2.5 2.5-.2-1.6-.9-2.3-2.5-2.5 1.6-.2 2.3-.9 2.5-2.5zM8.5 3c.1 1 .5 1.4 1.5 1.5-1 .1-1.4.5-1.5 1.5-.1-1-.5-1.4-1.5-1.5 1-.1 1.4-.5 1.5-1.5zM19.5 13c.1 1 .5 1.4 1.5 1.5-1 .1-1.4.5-1.5 1.5-.1-1-.5-1.4-1.5-1.5 1-.1 1.4-.5 1.5-1.5z"/>)")},
    {"slash.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M5.6 18.4 18.4 5.6")" STROKE "/>")},
    {"exclamationmark.triangle",
     SVG(R"(<path d="M12 3.5 21.5 20h-19z")" STROKE R"(/><path d="M11 9h2v5.5h-2z"/><circle cx="12" cy="17" r="1.2"/>)")},
    {"exclamationmark.triangle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2 23 21H1zM10.9 8.5h2.2v6h-2.2zM12 15.9a1.3 1.3 0 1 1 0 2.6a1.3 1.3 0 1 1 0-2.6z"/>)")},
    {"sparkle", SVG(R"(<path d="M12 2C12.7 8 16 11.3 22 12C16 12.7 12.7 16 12 22C11.3 16 8 12.7 2 12C8 11.3 11.3 8 12 2z"/>)")},
    {"sparkles",
     SVG(R"(<path d="M10 5C10.5 9.6 13 12 17.5 12.5C13 13 10.5 15.4 10 20C9.5 15.4 7 13 2.5 12.5C7 12 9.5 9.6 10 5z"/>)"
         R"(<path d="M18.5 2C18.7 3.9 19.6 4.8 21.5 5C19.6 5.2 18.7 6.1 18.5 8C18.3 6.1 17.4 5.2 15.5 5C17.4 4.8 18.3 3.9 18.5 2z"/>)"
         R"(<path d="M19 15.5c.1 1 .5 1.4 1.5 1.5-1 .1-1.4.5-1.5 1.5-.1-1-.5-1.4-1.5-1.5 1-.1 1.4-.5 1.5-1.5z"/>)")},
    {"cpu",
     SVG(R"(<rect x="6" y="6" width="12" height="12" rx="2")" STROKE R"(/><rect x="9.5" y="9.5" width="5" height="5" rx="1"/><path d="M9 2.5v3M12 2.5v3M15 2.5v3M9 18.5v3M12 18.5v3M15 18.5v3M2.5 9h3M2.5 12h3M2.5 15h3M18.5 9h3M18.5 12h3M18.5 15h3")" STROKE "/>")},
    {"fan",
     SVG(R"(<circle cx="12" cy="12" r="2.2"/><path d="M12 9.8C10.6 6.8 11 3.6 13.6 3c2.8-.6 3.4 3.6.4 6.4zM14.2 12.9c3.3.3 5.8 2.3 5 4.8-.8 2.7-4.8 1.2-5.6-2.8zM10 13.4c-1.9 2.7-4.9 3.9-6.8 2.1-2.1-1.9 1.2-4.6 5.1-3.4z"/>)")},
    {"scalemass.fill",
     SVG(R"(<circle cx="12" cy="5.5" r="2.2" fill="none" stroke="#000" stroke-width="1.8"/><path d="M6 8.5h12l3 12H3z"/>)")},
    {"moon.fill", SVG(R"(<path d="M20 14.5A8.5 8.5 0 1 1 9.5 4a7 7 0 0 0 10.5 10.5z"/>)")},
    {"cup.and.saucer",
     SVG(R"(<path d="M5 6h11v5a5 5 0 0 1-5 5h-1a5 5 0 0 1-5-5zM16 7.5h1.5a2.5 2.5 0 0 1 0 5H16M3 19.5h16")" STROKE "/>")},
    {"cup.and.saucer.fill",
     SVG(R"(<path d="M5 6h11v5a5 5 0 0 1-5 5h-1a5 5 0 0 1-5-5z"/><path d="M16 7.5h1.5a2.5 2.5 0 0 1 0 5H16M3 19.5h16")" STROKE "/>")},
    {"bolt.heart",
     SVG(R"(<path d="M12 20s-8-4.6-8-10.2A4.3 4.3 0 0 1 12 7a4.3 4.3 0 0 1 8 2.8C20 15.4 12 20 12 20z")" STROKE
         R"(/><path d="M12.8 9 9.8 13.2h2.2l-.8 3.8 3-4.2H12z"/>)")},
    {"gauge.with.dots.needle.67percent",
     SVG(R"(<path d="M4.5 17a8.5 8.5 0 1 1 15 0M12 15l3.6-4.6")" STROKE
         R"(/><circle cx="12" cy="15" r="1.7"/><circle cx="7" cy="11" r="1"/><circle cx="9.5" cy="8" r="1"/><circle cx="14.5" cy="8" r="1"/>)")},
    {"cross.case",
     SVG(R"(<rect x="3" y="7" width="18" height="13" rx="2.5")" STROKE
         R"(/><path d="M9 7V5.5A1.5 1.5 0 0 1 10.5 4h3A1.5 1.5 0 0 1 15 5.5V7M12 10.5v6M9 13.5h6")" STROKE "/>")},
    {"bubbles.and.sparkles",
     SVG(R"(<circle cx="9" cy="14" r="5.5")" STROKE R"(/><circle cx="17.5" cy="17.5" r="2.5")" STROKE
         R"(/><path d="M17 3c.3 2.2 1.3 3.2 3.5 3.5-2.2.3-3.2 1.3-3.5 3.5-.3-2.2-1.3-3.2-3.5-3.5 2.2-.3 3.2-1.3 3.5-3.5z"/>)")},
    // The kinds of place an app's files are found in.
    {"app.fill",
     SVG(R"(<path fill-rule="evenodd" d="M8 3.5h8a4.5 4.5 0 0 1 4.5 4.5v8a4.5 4.5 0 0 1-4.5 4.5H8A4.5 4.5 0 0 1 3.5 16V8A4.5 4.5 0 0 1 8 3.5zM12 7.5l4.5 4.5-4.5 4.5-4.5-4.5z"/>)")},
    {"shippingbox.fill",
     SVG(R"(<path d="M12 2.5 20.5 6.8 12 11 3.5 6.8zM3 8.4l8.2 4.1v9L3 17.4zM21 8.4v9l-8.2 4.1v-9z"/>)")},
    {"folder.fill",
     SVG(R"(<path d="M3 6.5A2.5 2.5 0 0 1 5.5 4h4l2 2.5h7A2.5 2.5 0 0 1 21 9v8.5a2.5 2.5 0 0 1-2.5 2.5h-13A2.5 2.5 0 0 1 3 17.5z"/>)")},
    {"gearshape.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 5.3a6.7 6.7 0 1 1 0 13.4 6.7 6.7 0 0 1 0-13.4zM12 9.8a2.2 2.2 0 1 0 0 4.4 2.2 2.2 0 0 0 0-4.4z"/>)"
         R"(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="3" stroke-dasharray="3.26 3.26"/>)")},
    {"gearshape.2.fill",
     SVG(R"svg(<g transform="translate(1.5 6.5) scale(.7)"><circle cx="12" cy="12" r="6.7"/>)svg"
         R"svg(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="3.6" stroke-dasharray="3.26 3.26"/></g>)svg"
         R"svg(<g transform="translate(12.5 1) scale(.45)"><circle cx="12" cy="12" r="6.7"/>)svg"
         R"svg(<circle cx="12" cy="12" r="8.3" fill="none" stroke="#000" stroke-width="4.4" stroke-dasharray="3.26 3.26"/></g>)svg")},
    {"doc", SVG(R"(<path d="M6.5 3h7.5l4.5 4.5V21h-12zM14 3v4.5h4.5")" STROKE "/>")},
    {"doc.plaintext.fill",
     SVG(R"(<path fill-rule="evenodd" d="M6 3h8l4.5 4.5V21H6zM9 11.3v1.5h6.5v-1.5zM9 15v1.5h6.5V15z"/>)")},
    {"person.2.fill",
     SVG(R"(<circle cx="9" cy="8" r="3.3"/><path d="M3 19.5c0-3.6 2.7-6 6-6s6 2.4 6 6z"/>)"
         R"(<circle cx="16.5" cy="7.5" r="2.7"/><path d="M16.2 12.6c2.9-.3 4.8 2.1 4.8 5.4h-4.3c-.2-2.1-.9-3.9-2.3-5.1.6-.2 1.2-.3 1.8-.3z"/>)")},
    {"bolt.shield.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2.5 20 5.5v6c0 5-3.5 8.5-8 10-4.5-1.5-8-5-8-10v-6zM13 6.5 8.5 13h3l-.8 4.5 4.8-6.5h-3z"/>)")},
    // The settings tabs and the first run.
    {"arrow.down.doc",
     SVG(R"(<path d="M6.5 3h7.5l4 4v13.5h-11.5zM14 3v4h4M12.2 10v7M9.2 14l3 3 3-3")" STROKE "/>")},
    {"shield", SVG(R"(<path d="M12 2.5 19.5 5.5v6c0 4.6-3.1 8.3-7.5 10-4.4-1.7-7.5-5.4-7.5-10v-6z")" STROKE "/>")},
    {"pin.fill",
     SVG(R"(<path d="M8 3h8l-1.2 5.5L18 12H6l3.2-3.5z"/><path d="M12 12v9")" STROKE "/>")},
    {"nosign", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M5.6 5.6l12.8 12.8")" STROKE "/>")},
    {"powerplug",
     SVG(R"(<path d="M9 3v5M15 3v5M6.5 8h11v3.5a5.5 5.5 0 0 1-11 0zM12 17v4")" STROKE "/>")},
    {"app.dashed",
     SVG(R"(<rect x="3.5" y="3.5" width="17" height="17" rx="4.5" fill="none" stroke="#000" stroke-width="2" stroke-dasharray="3 2.6"/>)")},
    {"gearshape.arrow.trianglehead.2.clockwise.rotate.90",
     SVG(R"(<circle cx="12" cy="12" r="3")" STROKE R"(/><path d="M12 3.5v2M12 18.5v2M3.5 12h2M18.5 12h2M6 6l1.4 1.4M16.6 16.6 18 18M6 18l1.4-1.4M16.6 7.4 18 6")" STROKE "/>")},
    {"app.badge.checkmark",
     SVG(R"(<rect x="3.5" y="3.5" width="15" height="15" rx="4")" STROKE R"(/><path d="M14.5 18.5l2.5 2.5 4-5")" STROKE "/>")},
    {"bell", SVG(R"(<path d="M6 17h12l-1.5-2V10.5a4.5 4.5 0 0 0-9 0V15zM10 20h4")" STROKE "/>")},
    {"arrow.turn.down.right", SVG(R"(<path d="M6 4v8a3 3 0 0 0 3 3h10M15 11l4 4-4 4")" STROKE "/>")},
    {"circle.dashed",
     SVG(R"(<circle cx="12" cy="12" r="9" fill="none" stroke="#000" stroke-width="2" stroke-dasharray="3.5 3.57"/>)")},
    {"flame.fill",
     SVG(R"(<path d="M12 2.5c.6 3.4 5.5 6 5.5 11.2A5.6 5.6 0 0 1 12 21.5a5.6 5.6 0 0 1-5.5-5.8c0-2.6 1.4-4.3 2.6-5.4 0 1.9.8 3 1.9 3.4C10.3 10 11 6 12 2.5z"/>)")},
    {"moon.zzz.fill",
     SVG(R"(<path d="M10.5 4.5a8 8 0 1 0 9 10.5A7 7 0 0 1 10.5 4.5z"/><path d="M14 3.5h4l-4 4.5h4")" STROKE "/>")},
    {"circle.fill", SVG(R"(<circle cx="12" cy="12" r="8"/>)")},
    {"curlybraces",
     SVG(R"(<path d="M8.5 3.5C6 3.5 6 5 6 7.5S5.5 11 3.5 12c2 1 2.5 2 2.5 4.5s0 4 2.5 4M15.5 3.5c2.5 0 2.5 1.5 2.5 4s.5 3.5 2.5 4.5c-2 1-2.5 2-2.5 4.5s0 4-2.5 4")" STROKE "/>")},
    {"list.bullet.indent",
     SVG(R"(<path d="M8 5.5h12M12 12h8M12 18.5h8")" STROKE R"(/><circle cx="4" cy="5.5" r="1.5"/><circle cx="8" cy="12" r="1.5"/><circle cx="8" cy="18.5" r="1.5"/>)")},
    {"sidebar.squares.right",
     SVG(R"(<rect x="3" y="4" width="18" height="16" rx="2.5")" STROKE R"(/><path d="M15 4v16")" STROKE R"(/><path d="M17 8h2M17 12h2")" STROKE "/>")},
    // Toasts, rows and runtimes.
    {"arrow.up.circle.fill",
     SVG(R"(<path fill-rule="evenodd" d="M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zM12 6.5l-5 5 1.6 1.6 2.3-2.3V17.5h2.2V10.8l2.3 2.3 1.6-1.6z"/>)")},
    {"play.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M10 8.2v7.6l6-3.8z"/>)")},
    {"plus.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M12 8v8M8 12h8")" STROKE "/>")},
    {"minus.circle", SVG(R"(<circle cx="12" cy="12" r="9")" STROKE R"(/><path d="M8 12h8")" STROKE "/>")},
    {"xmark.octagon",
     SVG(R"(<path d="M8.3 3h7.4L21 8.3v7.4L15.7 21H8.3L3 15.7V8.3z")" STROKE R"(/><path d="M9 9l6 6M15 9l-6 6")" STROKE "/>")},
    {"checkmark.seal",
     SVG(R"(<path d="M12 2.8l2.2 1.6 2.7-.1.8 2.6 2.2 1.6-.9 2.5.9 2.5-2.2 1.6-.8 2.6-2.7-.1L12 21.2l-2.2-1.6-2.7.1-.8-2.6-2.2-1.6.9-2.5-.9-2.5 2.2-1.6.8-2.6 2.7.1z")" STROKE
         R"(/><path d="M8.6 12.2l2.3 2.3 4.5-4.7")" STROKE "/>")},
    {"exclamationmark.bubble",
     SVG(R"(<path d="M5.5 4h13A2.5 2.5 0 0 1 21 6.5v8a2.5 2.5 0 0 1-2.5 2.5H11l-4.5 3.5V17h-1A2.5 2.5 0 0 1 3 14.5v-8A2.5 2.5 0 0 1 5.5 4z")" STROKE
         R"(/><path d="M11 6.8h2v4.8h-2z"/><circle cx="12" cy="13.8" r="1.2"/>)")},
    {"trash.slash",
     SVG(R"(<path d="M4 6.5h16M9.5 6.5V4.5h5v2M6.5 6.5l1 13.5h9l1-13.5M4 3.5l16 17")" STROKE "/>")},
    {"questionmark.app.dashed",
     SVG(R"(<rect x="3.5" y="3.5" width="17" height="17" rx="4.5" fill="none" stroke="#000" stroke-width="2" stroke-dasharray="3 2.6"/>)"
         R"(<path d="M9.6 9.6a2.4 2.4 0 1 1 3.5 2.1c-.7.4-1.1.9-1.1 1.7v.4")" STROKE R"(/><circle cx="12" cy="16.6" r="1.1"/>)")},
    {"hourglass.bottomhalf.filled",
     SVG(R"(<path d="M6.5 3h11M6.5 21h11M7.5 3c0 4.5 4.5 6 4.5 9s-4.5 4.5-4.5 9M16.5 3c0 4.5-4.5 6-4.5 9s4.5 4.5 4.5 9")" STROKE
         R"(/><path d="M8.6 20c.5-2.6 2.4-4.1 3.4-4.6 1 .5 2.9 2 3.4 4.6z"/>)")},
    {"fanblades",
     SVG(R"(<circle cx="12" cy="12" r="2")" STROKE R"(/><path d="M12 10C10.6 6.8 11 3.6 13.6 3c2.8-.6 3.4 3.6.4 6.4M14 12.9c3.3.3 5.8 2.3 5 4.8-.8 2.7-4.8 1.2-5.6-2.8M10 13.4c-1.9 2.7-4.9 3.9-6.8 2.1-2.1-1.9 1.2-4.6 5.1-3.4")" STROKE "/>")},
    {"fanblades.fill",
     SVG(R"(<circle cx="12" cy="12" r="2.2"/><path d="M12 9.8C10.6 6.8 11 3.6 13.6 3c2.8-.6 3.4 3.6.4 6.4zM14.2 12.9c3.3.3 5.8 2.3 5 4.8-.8 2.7-4.8 1.2-5.6-2.8zM10 13.4c-1.9 2.7-4.9 3.9-6.8 2.1-2.1-1.9 1.2-4.6 5.1-3.4z"/>)")},
    {"mug", SVG(R"(<path d="M5 5.5h11V17a3 3 0 0 1-3 3H8a3 3 0 0 1-3-3zM16 8.5h1.5a2.5 2.5 0 0 1 0 5H16")" STROKE "/>")},
    {"takeoutbag",
     SVG(R"(<path d="M5 8.5h14l-1.2 12H6.2zM8.5 8.5l1-5h5l1 5M9 12.5h6")" STROKE "/>")},
    {"hexagon", SVG(R"(<path d="M12 2.8l8 4.6v9.2l-8 4.6-8-4.6V7.4z")" STROKE "/>")},
    {"diamond", SVG(R"(<path d="M12 2.8 21.2 12 12 21.2 2.8 12z")" STROKE "/>")},
    {"drop", SVG(R"(<path d="M12 3c3.5 4.4 6 7.8 6 11a6 6 0 0 1-12 0c0-3.2 2.5-6.6 6-11z")" STROKE "/>")},
    {"goforward",
     SVG(R"(<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3L20 9.4M20 4.5v4.9h-4.9")" STROKE "/>")},
    {"cube.transparent",
     SVG(R"(<path d="M12 2.8l8 4.6v9.2l-8 4.6-8-4.6V7.4zM4 7.4l8 4.6 8-4.6M12 12v9.2")" STROKE R"( stroke-dasharray="2.4 1.8"/>)")},
};

constexpr const char* kFallback =
    SVG(R"(<rect x="3.5" y="3.5" width="17" height="17" rx="4" fill="none" stroke="#000" stroke-width="1.6" stroke-dasharray="3 2.2"/>)"
        R"(<path d="M9.5 9.5a2.5 2.5 0 1 1 3.6 2.2c-.7.4-1.1.9-1.1 1.8v.5" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round"/>)"
        R"(<circle cx="12" cy="16.8" r="1.1"/>)");

#undef SVG
#undef STROKE

}  // namespace

// Matches the exact name. Case and each dotted part count, so "bolt" and "bolt.fill" are separate
// entries, and an unlisted variant does not drop back to its shorter name. The view is compared by
// length and content, so it need not end in a zero byte, and it is not kept after the call. A miss
// compares the name with the whole table and a hit makes a new copy, which is worth knowing before
// calling this on every paint.
QByteArray OwnSymbols::svg(std::string_view symbol) {
    // Walks from the top and stops at the first match, so if a name occurs twice the upper drawing
    // is returned, and adding an entry further down under a used name has no effect. Order matters
    // only between entries of equal name; otherwise the groups in the table can be rearranged
    // freely.
    for (const auto& [name, drawing] : kDrawings) {
        // The constructor from a C string measures up to the terminating zero and copies, so the
        // caller may change its bytes without touching the table. A drawing must therefore contain
        // no zero byte, which would cut it short, and must not be null, which would look the same
        // as a miss.
        if (name == symbol) return QByteArray(drawing);
    }
    // A null byte array, for which isNull() and isEmpty() are both true. No entry has an empty
    // drawing, so an empty result means just one thing: the name is not in the table. An empty
    // symbol ends here too, because no entry has an empty name.
    return {};
}

// Gives the same picture on each call and is never empty, so its result can be rendered without a
// further check. Because it is separate from svg(), a caller can tell a known name from an unknown
// one and try something else before settling for this.
QByteArray OwnSymbols::fallbackSvg() {
    // Copies as svg() does, so both results can be handled alike.
    return QByteArray(kFallback);
}

}  // namespace vantry
