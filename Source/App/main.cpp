// The program's entry point. The application shell is not built yet: the
// program makes the process-wide tables that the lower layers expect before
// any document is read, and ends cleanly.
#include "System/Quill_y.h"
#include "Text/Encodings_y.h"

int main() {
  // The encodings table tells the data blocks how much padding a decoded
  // character may need; it must exist before the first block is made.
  Encodings();
  return 0;
}
