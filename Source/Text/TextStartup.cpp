// The text layer's start-up step.
#include "System/Startup_y.h"
#include "Text/E2U_y.h"
#include "Text/Encodings_y.h"

void StartupText() {
  // The encodings table tells the data blocks how much padding a decoded
  // character needs: it must exist before the first block is made. The
  // one-line escaping checks its reference examples.
  Encodings();
  CyE2UWhitespace::CheckExamples();
}
