#include "live/XDriver.h"

#include <xcb/xtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vantry::live {

namespace {

void sleepFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

XDriver::XDriver(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    // Without XTest nothing could be pressed: no driver at all.
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;
    width_ = screens.data->width_in_pixels;
    height_ = screens.data->height_in_pixels;
    minKeycode_ = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, minKeycode_, static_cast<std::uint8_t>(count)), nullptr);
    if (mapping) {
        perKeycode_ = mapping->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
        std::free(mapping);
    }
}

XDriver::~XDriver() {
    if (connection_) xcb_disconnect(connection_);
}

void XDriver::fake(std::uint8_t type, std::uint8_t detail, QPoint at) {
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(at.x()),
                        static_cast<std::int16_t>(at.y()), 0);
}

void XDriver::sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

void XDriver::move(QPoint at) {
    if (!connection_) return;
    fake(XCB_MOTION_NOTIFY, 0, at);
    sync();
}

void XDriver::button(int number, bool down) {
    if (!connection_) return;
    fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(number));
    sync();
}

void XDriver::click(QPoint at, int pressMilliseconds, int number) {
    move(at);
    sleepFor(15);
    button(number, true);
    sleepFor(pressMilliseconds);
    button(number, false);
}

std::optional<std::pair<std::uint8_t, bool>> XDriver::keycodeFor(std::uint32_t sym) {
    if (perKeycode_ <= 0) return std::nullopt;
    for (int column = 0; column < std::min(perKeycode_, 2); ++column) {
        for (std::size_t code = 0; code * perKeycode_ < keysyms_.size(); ++code) {
            if (keysyms_[code * perKeycode_ + column] == sym)
                return std::pair{static_cast<std::uint8_t>(minKeycode_ + code), column == 1};
        }
    }
    return std::nullopt;
}

void XDriver::key(std::uint32_t sym, const std::vector<std::uint32_t>& modifiers, int pressMilliseconds) {
    if (!connection_) return;
    auto code = keycodeFor(sym);
    if (!code) return;
    std::vector<std::uint8_t> held;
    for (std::uint32_t modifier : modifiers)
        if (auto m = keycodeFor(modifier)) held.push_back(m->first);
    if (code->second)
        if (auto shift = keycodeFor(keysym::shift)) held.push_back(shift->first);
    for (std::uint8_t m : held) fake(XCB_KEY_PRESS, m);
    fake(XCB_KEY_PRESS, code->first);
    sync();
    sleepFor(pressMilliseconds);
    fake(XCB_KEY_RELEASE, code->first);
    for (auto m = held.rbegin(); m != held.rend(); ++m) fake(XCB_KEY_RELEASE, *m);
    sync();
}

void XDriver::holdKey(std::uint32_t sym, bool down) {
    if (!connection_) return;
    if (auto code = keycodeFor(sym)) fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code->first);
    sync();
}

void XDriver::type(const std::string& text) {
    for (char ch : text) {
        if (ch < 0x20 || ch > 0x7e) continue;
        key(static_cast<std::uint32_t>(static_cast<unsigned char>(ch)), {}, 12);
        sleepFor(12);
    }
}

QImage XDriver::screenshot() {
    if (!connection_) return {};
    auto* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0, static_cast<std::uint16_t>(width_),
                      static_cast<std::uint16_t>(height_), ~0u),
        nullptr);
    if (!reply) return {};
    const int length = xcb_get_image_data_length(reply);
    QImage image;
    // Depth 24 comes as 32 bits a pixel, blue first: Qt's RGB32 on little-endian.
    if (length >= width_ * height_ * 4)
        image = QImage(xcb_get_image_data(reply), width_, height_, width_ * 4, QImage::Format_RGB32).copy();
    std::free(reply);
    return image;
}

std::uint32_t XDriver::atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(connection_,
                                        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    std::uint32_t value = reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

std::optional<std::string> XDriver::clipboardText(int milliseconds) {
    if (!connection_) return std::nullopt;
    // A window of the check's own to receive the answer on.
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::uint32_t property = atom("VANTRY_LIVE_PASTE");
    xcb_convert_selection(connection_, window, atom("CLIPBOARD"), atom("UTF8_STRING"), property, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    std::optional<std::string> text;
    bool answered = false;
    for (int waited = 0; !answered && waited < milliseconds; waited += 20) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                if (notify->requestor == window) {
                    answered = true;
                    if (notify->property != XCB_ATOM_NONE) {
                        auto* reply = xcb_get_property_reply(
                            connection_, xcb_get_property(connection_, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                            nullptr);
                        if (reply) {
                            text = std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                                               static_cast<std::size_t>(xcb_get_property_value_length(reply)));
                        }
                        std::free(reply);
                    }
                }
            }
            std::free(event);
        }
        if (!answered) sleepFor(20);
    }
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
    return text;
}

bool XDriver::managed() {
    if (!connection_) return false;
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    bool found = reply && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return found;
}

void XDriver::sendToRoot(std::uint32_t window, std::uint32_t type, const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    sync();
}

void XDriver::iconify(std::uint32_t window) {
    if (connection_) sendToRoot(window, atom("WM_CHANGE_STATE"), {3, 0, 0, 0, 0});
}

void XDriver::activate(std::uint32_t window) {
    if (connection_) sendToRoot(window, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
}

void XDriver::close(std::uint32_t window) {
    if (connection_) sendToRoot(window, atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2, 0, 0, 0});
}

void XDriver::resize(std::uint32_t window, QSize size) {
    // Width and height given (bits 10 and 11), from a pager (2 in bits 12-13).
    constexpr std::uint32_t kWidthAndHeightFromAPager = (1u << 10) | (1u << 11) | (2u << 12);
    if (connection_)
        sendToRoot(window, atom("_NET_MOVERESIZE_WINDOW"),
                   {kWidthAndHeightFromAPager, 0, 0, static_cast<std::uint32_t>(size.width()),
                    static_cast<std::uint32_t>(size.height())});
}

std::optional<std::uint32_t> XDriver::wmState(std::uint32_t window) {
    if (!connection_) return std::nullopt;
    const std::uint32_t state = atom("WM_STATE");
    auto* reply = xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, state, state, 0, 2), nullptr);
    std::optional<std::uint32_t> value;
    if (reply && xcb_get_property_value_length(reply) >= 4) value = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

void XDriver::maximise(std::uint32_t window, bool on) {
    // Remove 0 or add 1, both axes, from a pager (2).
    if (connection_)
        sendToRoot(window, atom("_NET_WM_STATE"),
                   {on ? 1u : 0u, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

std::vector<std::uint32_t> XDriver::cardinals(std::uint32_t window, const char* property, std::uint32_t type, int most) {
    std::vector<std::uint32_t> values;
    if (!connection_) return values;
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(property), type, 0, static_cast<std::uint32_t>(most)),
        nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::vector<std::string> XDriver::netState(std::uint32_t window) {
    std::vector<std::string> names;
    for (const std::uint32_t state : cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM, 32)) {
        auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, state), nullptr);
        if (reply)
            names.emplace_back(xcb_get_atom_name_name(reply), static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
        std::free(reply);
    }
    return names;
}

QRect XDriver::clientRect(std::uint32_t window) {
    if (!connection_) return {};
    auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    auto* place = xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0),
                                                  nullptr);
    QRect rect;
    if (geometry && place) rect = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(place);
    return rect;
}

QMargins XDriver::frameExtents(std::uint32_t window) {
    const std::vector<std::uint32_t> sides = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    if (sides.size() < 4) return {};
    return {int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3])};
}

QRect XDriver::workArea() {
    const std::vector<std::uint32_t> area = cardinals(root_, "_NET_WORKAREA", XCB_ATOM_CARDINAL, 4);
    if (area.size() < 4) return {};
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

}  // namespace vantry::live
