// The program's entry point. The application shell is not built yet: the
// program starts and ends cleanly.
#include "System/Quill_y.h"

int main() { return 0; }
