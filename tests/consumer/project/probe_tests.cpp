// The test harness is not part of any library.
#include "support/TempDir.h"
#include "tests/support/TempDir.h"
