// The text layer's start-up.
#include "App/Startup/Startup.h"
#include "Text/E2U_y.h"
#include "Text/Encodings_y.h"

void StartupUpToText() {
  StartupUpToSystem();
  // 4. The encodings table tells the data blocks how much padding a decoded
  //    character needs: it must exist before the first block is made. The
  //    one-line escaping checks its reference examples.
  Encodings();
  CyE2UWhitespace::CheckExamples();
}
