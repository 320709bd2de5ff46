#include "App/MainWindow/FormMonitors_y.h"

#include "Platform/Gui/Controls_y.h"

void TouchAllFormMonitors() noexcept {
  // A form's handler may close or free forms: the count is read each time.
  for (Integer I = 0; I < FormCount(); ++I) {
    try {
      Forms(I)->RecheckMonitor();
    } catch (...) {
      // One form's failure leaves the others to follow.
    }
  }
}
