#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QAbstractButton;
class QVBoxLayout;
class QWidget;

namespace vantry {

class VantryButton;

// The frame the Clean page's detail sheets share: the sheet's column, the
// row of its header, the link that stops an offer for good and the Close
// button that Return presses too.
namespace CleanSheetFrame {

// Titles and sizes the sheet and lays its column: 24 in from the sides and
// the top, 16 from the foot, no spacing of its own.
QVBoxLayout* column(QWidget* sheet, const QString& title, int width, int maximumHeight);
// The header's row of picture and titles, 14 apart, edge to edge.
QHBoxLayout* headerRow(QWidget* header);
// A quiet link of a raised hand and `text`, `sidePadding` in from its ends.
VantryButton* neverLink(const QString& text, int sidePadding);
// "Close", the default button; a click or Return runs `close`.
QAbstractButton* closeButton(std::function<void()> close);

}  // namespace CleanSheetFrame

}  // namespace vantry
