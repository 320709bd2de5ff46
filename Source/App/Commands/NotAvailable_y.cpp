/*
 * Tells the user that a command is missing and answers as cancelled.
 */
#include "App/Commands/NotAvailable_y.h"

#include "Controls/MessageBoxes_y.h"

bool ShowNotAvailableYet(StringView Name) {
  MessageBoxFormatOK(NotAvailableYetMessage, {String(Name)}, tmbInformation);
  return false;
}
