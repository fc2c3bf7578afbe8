#include "config/directive_parser.h"
// TODO(config): the reader.
void load_config(const char* name) { if (name != nullptr && *name != '\0') parse_config(name); }
void parse_config(const char*) {}
