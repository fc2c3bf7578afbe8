// Turning a decoded photo upright, as its EXIF Orientation (read_photo_orientation) says, before
// it is fitted: a portrait photo stored sideways then fits the screen as the portrait it is.
#pragma once

#include "kit/picture.h"

namespace kit {

// Turns or mirrors the picture in place for an orientation of 2-8; 1, or any other number,
// leaves it as it is.
void orient_true_colour(TrueColourPicture& picture, int orientation);

}  // namespace kit
