// Allowed: its own layer, the machine below it, and the standard library.
#include "console/allowed.h"
#include <vector>
#include "pc/machine.h"
