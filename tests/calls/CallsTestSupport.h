// Small helpers shared by the call-message tests.
#pragma once

#include "support/ThriftWire.h"

namespace callstest {

// A default structClientInfo: seven empty or zero fields, then the stop byte.
inline const char* kDefaultClientInfo =
    "0B 0001 00000000  0B 0002 00000000  08 0003 00000000  0B 000A 00000000"
    "  0B 000F 00000000  0B 0064 00000000  0B 00C8 00000000  00";

}  // namespace callstest
