#include "config/given_names.h"

std::vector<GivenName> GivenNames;
