#include "Windows/Dialogs/ModelHelpers_y.h"

#include <exception>

TyColorBoxWHelper::~TyColorBoxWHelper() = default;

void TyColorBoxWHelper::setColorBoxW(TColorBoxW* Box) {
  if (_ColorBoxW) _ColorBoxW->setOnSelect(nullptr);
  _ColorBoxW = Box;
  if (Box) Box->setOnSelect([this](TComboBoxW* Sender) { SelectEvent(Sender); });
  _MV->Update(true);
}

void TyColorBoxWHelper::Synchronize(bool) {
  if (!getSynchronizing() || !_ColorBoxW) return;
  if (!getXMLData()) {
    _ColorBoxW->SetEnabled(false);
    _ColorBoxW->setItemIndex(-1);
    return;
  }
  _ColorBoxW->SetEnabled(true);
  // Showing the node's colour is no choice of the user's: OnSelect is held
  // back (and given back also when the text is refused).
  const TComboBoxWSelectEvent Saved = _ColorBoxW->getOnSelect();
  _ColorBoxW->setOnSelect(nullptr);
  try {
    _ColorBoxW->setSelectedColorHex(_MV->getAsAtom()->getValue());
  } catch (const std::exception&) {
  }
  _ColorBoxW->setOnSelect(Saved);
}

void TyColorBoxWHelper::SelectEvent(TComboBoxW*) {
  if (!_ColorBoxW) return;
  try {
    _MV->getAsAtom()->setValue(_ColorBoxW->getSelectedColorHex());
  } catch (const std::exception&) {
  }
}
