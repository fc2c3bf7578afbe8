#include "media/media_list.h"

#include "media/show_file.h"
#include "pc/ascii.h"
#include "pc/dos_file.h"

MediaEntry::MediaEntry(const char* path, std::int16_t seconds) : seconds_(seconds) {
    if (path == nullptr || *path == '\0') return;
    if (pc::dos_access_read(path) != 0) return;
    std::string copy = path;
    for (char& c : copy) c = pc::ascii_upper(c);
    path_ = std::move(copy);
}

void MediaEntry::show() const {
    if (path_) show_file(path_->c_str());
}

int MediaList::add(const char* path, std::int16_t seconds) {
    MediaEntry entry(path, seconds);
    if (entry.is_missing()) return -1;
    entries_.push_back(std::move(entry));
    return 0;
}

void MediaList::clear() {
    entries_.clear();
    cursor_ = -1;
}

// Defined in one place so that they are constructed in the order of the table.
std::array<MediaList, 4> PlayerMedia;
MediaList AllWrongMedia;
MediaList LockedMedia;
MediaList UnlockedMedia;
MediaList HandsOffMedia;
MediaList NoAnswerMedia;
MediaList CorrectlyMedia;
MediaList IncorrectlyMedia;
MediaList UnansweredMedia;
MediaList WelcomeMedia;
MediaList AdvertisementsMedia;
MediaList CreditsMedia;

void clear_all_media_lists() {
    for (MediaList& list : PlayerMedia) list.clear();
    for (MediaList* list :
         {&AllWrongMedia, &LockedMedia, &UnlockedMedia, &HandsOffMedia, &NoAnswerMedia, &CorrectlyMedia,
          &IncorrectlyMedia, &UnansweredMedia, &WelcomeMedia, &AdvertisementsMedia, &CreditsMedia})
        list->clear();
}
