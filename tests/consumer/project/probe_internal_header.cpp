// The layout parser's own helper is not the engine's interface.
#include "engine/LayoutJson.h"
