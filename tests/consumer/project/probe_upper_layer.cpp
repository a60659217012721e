// A layer above the one linked is out of reach.
#include "app/RunnerOptions.h"
