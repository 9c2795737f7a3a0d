#pragma once

#include "ui/views/AccessibleControl.h"
#include "ui/views/ActionButton.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QHBoxLayout;
class QVBoxLayout;

namespace vantry {

class KitText;
class PillButton;
class SymbolGlyph;

// The card that explains one permission and offers the way to grant it. It
// holds no state and reads no service: everything shown and every action is
// handed to it. Three tones (warning: amber; neutral: the panel with a
// separator rim and teal; invitation: violet and "brand-2") and two layouts
// (stacked: the icon beside a column of title, message, buttons and
// footnote; inline: an icon tile, the texts and the buttons in one row, the
// footnote under it). The primary button is a filled pill of the tone's
// accent; the secondary, when both its label and action are given, an
// outlined action button reporting "Unlocked" or "Still off". The footnote
// fades in and out. Read as one element: title, ". ", message.
class PermissionBanner : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    enum class Tone { warning, neutral, invitation };
    enum class Layout { stacked, inline_ };

    struct Content {
        std::string icon;
        QString title;
        QString message;
        QString primaryLabel;
        std::function<void()> onPrimary;
        std::optional<QString> secondaryLabel;
        ActionButton::Action onSecondary;
        std::optional<QString> footnote;
        // Shown under the message as written, monospaced and selectable (a
        // command that does the same in a terminal).
        std::optional<QString> command;
    };

    PermissionBanner(Tone tone, Layout layout, Content content, QWidget* parent = nullptr);

    // Shows new content in place (the footnote fading in or out).
    void setContent(Content content);
    const Content& content() const { return content_; }
    Tone tone() const { return tone_; }
    Layout layout() const { return layout_; }

    PillButton* primaryButton() const { return primary_; }
    // Nothing while the content has no secondary action.
    ActionButton* secondaryButton() const { return secondary_; }
    KitText* titleText() const { return title_; }
    KitText* messageText() const { return message_; }
    KitText* footnoteText() const { return footnote_; }
    QLabel* commandText() const { return command_; }
    SymbolGlyph* icon() const { return icon_; }

    // The tone's fill, rim and accent.
    struct ToneColors {
        Color fill;
        Color border;
        Color accent;
        Color action;  // the filled button under its white caption
    };
    static ToneColors colorsOf(Tone tone);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return content_.title + QStringLiteral(". ") + content_.message; }
    bool exposesChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeButtons();

    Tone tone_;
    Layout layout_;
    Content content_;
    SymbolGlyph* icon_;
    KitText* title_;
    KitText* message_;
    QLabel* command_;
    KitText* footnote_;
    QHBoxLayout* buttons_;
    PillButton* primary_ = nullptr;
    ActionButton* secondary_ = nullptr;
};

}  // namespace vantry
