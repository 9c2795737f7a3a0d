#include "clean/views/CleanCoverageNote.h"

#include "clean/CleanCoverageOutlook.h"
#include "clean/CleanWording.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

CleanCoverageNote::CleanCoverageNote(std::vector<CleanTarget> locked, std::vector<CleanPartialCoverage> partial,
                                     std::vector<SetAsideBase> setAside, bool hasFullDiskAccess,
                                     std::function<void()> lookAgain, QWidget* parent)
    : QWidget(parent),
      locked_(std::move(locked)),
      partial_(std::move(partial)),
      setAside_(std::move(setAside)),
      hasFullDiskAccess_(hasFullDiskAccess),
      lookAgainAction_(std::move(lookAgain)),
      sentence_(new KitText(tr("Some of this computer was out of reach, so this look is not the whole picture."),
                            styleFont(TextStyle::callout), tokens::amberText2)),
      listLink_(new LinkButton(QString(), pixelSize(TextStyle::callout), FontWeight::medium)),
      lookAgain_(new LinkButton(tr("Look Again"), pixelSize(TextStyle::callout), FontWeight::medium)),
      list_(new QWidget) {
    sentence_->setWraps(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sentence_);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addWidget(listLink_);
    links->addWidget(lookAgain_);
    links->addStretch(1);
    column->addLayout(links);
    auto* listColumn = new QVBoxLayout(list_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(2);
    column->addWidget(list_);
    connect(listLink_, &QAbstractButton::clicked, this, [this] { setListShown(!listShown_); });
    connect(lookAgain_, &QAbstractButton::clicked, this, [this] {
        if (lookAgainAction_) lookAgainAction_();
    });
    refresh();
}

QStringList CleanCoverageNote::lines(const std::vector<CleanTarget>& locked,
                                     const std::vector<CleanPartialCoverage>& partial,
                                     const std::vector<SetAsideBase>& setAside) {
    QStringList made;
    for (CleanTarget target : locked) made << tr("%1: out of reach").arg(qs(plainTitle(target)));
    for (const CleanPartialCoverage& coverage : partial) {
        made << tr("%1: read only in part").arg(qs(plainTitle(coverage.target)));
    }
    for (const SetAsideBase& base : setAside) made << qs(CleanPhrases::setAsideSentence(base));
    return made;
}

void CleanCoverageNote::setCoverage(std::vector<CleanTarget> locked, std::vector<CleanPartialCoverage> partial,
                                    std::vector<SetAsideBase> setAside, bool hasFullDiskAccess) {
    locked_ = std::move(locked);
    partial_ = std::move(partial);
    setAside_ = std::move(setAside);
    hasFullDiskAccess_ = hasFullDiskAccess;
    refresh();
}

void CleanCoverageNote::setListShown(bool shown) {
    listShown_ = shown;
    refresh();
}

QStringList CleanCoverageNote::listLines() const {
    QStringList shown;
    if (!listShown_) return shown;
    for (const KitText* line : list_->findChildren<KitText*>()) shown << line->text();
    return shown;
}

void CleanCoverageNote::refresh() {
    listLink_->setText(listShown_ ? tr("Hide the list") : tr("Show what was missed"));
    lookAgain_->setVisible(CleanCoverageOutlook::lookAgainCompletes(locked_, partial_, hasFullDiskAccess_));
    for (KitText* old : list_->findChildren<KitText*>()) ChildSwap::retire(old);
    if (listShown_) {
        for (const QString& line : lines(locked_, partial_, setAside_)) {
            auto* text = new KitText(line, styleFont(TextStyle::callout), tokens::inkBody);
            text->setWraps(true);
            list_->layout()->addWidget(text);
        }
    }
    list_->setVisible(listShown_);
}

}  // namespace vantry
