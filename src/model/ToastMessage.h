#pragma once

#include "model/UUID.h"

#include <optional>
#include <string>

namespace vantry {

// How a toast is tinted.
enum class ToastStyle { info, success, error };

// A transient message for the user. Every message has a fresh identifier,
// so two messages with the same text are still two toasts.
struct ToastMessage {
    UUID id = UUID::random();
    std::string text;
    ToastStyle style = ToastStyle::info;
    std::optional<std::string> icon;  // symbol name shown before the text

    friend bool operator==(const ToastMessage&, const ToastMessage&) = default;
};

}  // namespace vantry
