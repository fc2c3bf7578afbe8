// The machine includes nothing outside it: not the show's seam above it, nor the command line's
// library.
#include "show/show_events.h"

#include <zlib.h>
#include <CLI/CLI.hpp>
