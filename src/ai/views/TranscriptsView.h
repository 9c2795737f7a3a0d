#pragma once

#include "base/services/OwnedWork.h"

#include "ai/TranscriptReader.h"

#include <QCoro/QCoroTask>
#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class ClearScrollArea;
class ConfirmationDialog;
class KitText;
class VantryButton;

// What the transcripts sheet is given: where the logs are, how an export
// failure is told, where an export goes and how a file is shown in the file
// manager (tests replace the last two), and how the sheet closes.
struct TranscriptsContext {
    std::vector<std::string> projectRoots;  // codingAgentProjectRoots
    std::function<void(const std::string& text)> showError;
    // The path the owner chose for the proposed file name; none when cancelled.
    std::function<std::optional<std::string>(QWidget* over, const QString& proposedName)> chooseExportPath;
    std::function<void(const std::string& path)> reveal;
    std::function<void()> dismiss;
};

// The sheet in which the coding agent's past sessions are read: the logs at
// the left, newest first, the selected conversation at the right, with
// Export (Markdown), Show in Files and Delete (through the AI service of the
// environment, after a confirmation). The list is read once per sheet.
class TranscriptsView : public QWidget {
    Q_OBJECT
public:
    explicit TranscriptsView(TranscriptsContext context, QWidget* parent = nullptr);

    void load();
    void select(const TranscriptSession& session);
    void exportSession(const TranscriptSession& session);
    void reveal(const TranscriptSession& session);
    void deleteSession(const TranscriptSession& session);

    const std::vector<TranscriptSession>& sessions() const { return sessions_; }
    bool loaded() const { return loaded_; }
    const std::optional<TranscriptSession>& selected() const { return selected_; }
    const std::vector<TranscriptTurn>& turns() const { return turns_; }
    bool loadingTurns() const { return loadingTurns_; }
    // Shown parts (tests).
    KitText* countText() const { return count_; }
    const std::vector<VantryButton*>& rows() const { return rows_; }
    QWidget* conversation() const { return conversation_; }
    // The texts of the turn cards shown so far, and the cards.
    QStringList shownTurnTexts() const;
    const std::vector<QWidget*>& turnCards() const { return turnCards_; }
    ConfirmationDialog* deleteDialog() const { return dialog_; }
    VantryButton* exportButton() const { return export_; }
    VantryButton* revealButton() const { return reveal_; }
    VantryButton* deleteButton() const { return delete_; }
    VantryButton* doneButton() const { return done_; }
    QString placeholderText() const;
    QWidget* listColumn() const { return listColumn_; }
    KitText* conversationTitle() const { return title_; }
    // The logs column's width in a sheet `width` wide: 320 at the default
    // text size, narrower (down to 200) while the conversation's header
    // would not hold its title and buttons on one line beside it.
    int listWidthFor(int width) const;

    static constexpr int kListWidth = 320;
    static constexpr int kLeastListWidth = 200;

    QSize sizeHint() const override { return {960, 640}; }
    QSize minimumSizeHint() const override { return {840, 560}; }

signals:
    // After the list or a log's turns are applied (tests wait on it).
    void contentChanged();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitListColumn();
    static QCoro::Task<> runLoad(QPointer<TranscriptsView> self);
    static QCoro::Task<> runSelect(QPointer<TranscriptsView> self, TranscriptSession session);
    static QCoro::Task<> runExport(QPointer<TranscriptsView> self, TranscriptSession session, std::string path);
    void rebuildList();
    void rebuildConversation();
    void appendTurns();
    // The keyboard back in the sheet once the delete confirmation is gone.
    void takeBackFocus();

    TranscriptsContext context_;
    std::vector<TranscriptSession> sessions_;
    bool loaded_ = false;
    std::optional<TranscriptSession> selected_;
    std::vector<TranscriptTurn> turns_;
    bool loadingTurns_ = false;

    KitText* count_;
    VantryButton* done_;
    QWidget* listColumn_ = nullptr;
    QVBoxLayout* listHolder_;
    QWidget* header_ = nullptr;
    KitText* title_ = nullptr;
    QVBoxLayout* conversationHolder_;
    QWidget* list_ = nullptr;
    QWidget* conversation_ = nullptr;
    std::vector<VantryButton*> rows_;
    ClearScrollArea* turnScroll_ = nullptr;
    QVBoxLayout* turnColumn_ = nullptr;
    std::size_t shownTurns_ = 0;
    std::vector<QWidget*> turnCards_;
    QPointer<ConfirmationDialog> dialog_;
    VantryButton* export_ = nullptr;
    VantryButton* reveal_ = nullptr;
    VantryButton* delete_ = nullptr;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
