// Whether a media file will show as intended, judged without drawing it, by the rules show_file
// follows. For the quiz check (quizbell --check).
#pragma once

#include <string>

struct MediaVerdict {
    bool as_intended = true;
    std::string problem;  // what the show will do instead, when not as intended
    std::string warning;  // for a file that shows as intended but may surprise on the night
};

// Reads the file by its DOS name (upper-case, as a MediaEntry keeps it). Text-screen images
// shorter than a screen, files that cannot be read, types show_file does not know and pictures the
// kit will not show as they are (damaged, refused, scaled) are not as intended. The kit's video
// modes must be as start-up leaves them (SVGA prepared or not).
MediaVerdict check_media_file(const char* path);
