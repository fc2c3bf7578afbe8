#include "config/listed_files.h"

std::vector<ListedFile> ListedFiles;
