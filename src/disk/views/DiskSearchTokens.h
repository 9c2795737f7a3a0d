#pragma once

#include "model/UUID.h"

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLineEdit;

namespace vantry {

// The All Files search field: the ticked questions as tokens ahead of the
// text. Backspace with the caret at the start takes the last token away
// (`onTokens` hears the ids left); the text goes to `onText`.
class DiskSearchTokens : public QWidget {
    Q_OBJECT
public:
    using Token = std::pair<UUID, std::string>;

    DiskSearchTokens(const QString& prompt, std::function<void(QString)> onText,
                     std::function<void(std::vector<UUID>)> onTokens, QWidget* parent = nullptr);

    void setTokens(std::vector<Token> tokens);
    const std::vector<Token>& tokens() const { return tokens_; }
    void setText(const QString& text);
    QLineEdit* field() const { return field_; }
    // The token views, in order.
    QList<QWidget*> tokenViews() const;

    // "Search for <name>, remove with Backspace".
    static QString tokenAccessibleName(const std::string& name);

    // kWidth, or the tokens whole with the least room for text beside them.
    QSize sizeHint() const override;

    // Its width while its tokens leave the text kLeastTextWidth.
    static constexpr int kWidth = 280;
    static constexpr int kLeastTextWidth = 80;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    std::function<void(QString)> onText_;
    std::function<void(std::vector<UUID>)> onTokens_;
    std::vector<Token> tokens_;
    QHBoxLayout* chips_;
    QLineEdit* field_;
};

}  // namespace vantry
