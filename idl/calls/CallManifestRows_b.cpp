// Rows of the growth, training-room, campaign and match, camp and betting,
// ladder and PvP, cup, shop and reward calls.
#include "idl/calls/CallManifestRows.h"

void addCallRowsB(CallRows& rows) {
  (void)rows;
}
