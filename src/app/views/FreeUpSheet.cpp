#include "app/views/FreeUpSheet.h"

#include "app/services/VantryModel.h"
#include "app/views/FreeUpFaces.h"
#include "app/views/PopoverWindow.h"

#include <QLayout>

namespace vantry {

FreeUpSheet::FreeUpSheet(VantryModel& model, const AppServices* services, QWidget* parent)
    : CardSurface(18, std::nullopt, parent), model_(model), services_(services) {
    setObjectName(QStringLiteral("freeUpSheet"));
    setFixedWidth(PopoverWindow::kWidth);
    connect(&model, &VantryModel::phaseChanged, this, &FreeUpSheet::showFace);
    showFace();
}

void FreeUpSheet::showFace() {
    if (QWidget* old = face_.data()) {
        contentLayout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    face_ = makeFreeUpFace(model_, services_, this);
    if (face_) {
        contentLayout()->addWidget(face_);
        face_->show();
    }
    emit faceChanged();
}

}  // namespace vantry
