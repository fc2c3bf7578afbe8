#include "media/media_list.h"
// TODO(game): slide show and random pick.
int MediaList::show_all() { return 27; }
void MediaList::show_random() {}
