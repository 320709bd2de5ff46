// The forms after a change of the screens.
#pragma once

// Every live form, first to last, looks its monitor up again
// (TForm::RecheckMonitor): a form now on a monitor of another DPI scales to
// it. A form that fails is passed over and the others still follow. The
// main window calls it when the display configuration changes.
void TouchAllFormMonitors() noexcept;
