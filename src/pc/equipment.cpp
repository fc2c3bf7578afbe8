#include "pc/equipment.h"

#include "pc/font.h"
#include "pc/platform.h"

namespace pc {

Equipment survey_equipment() {
    Equipment equipment = platform::survey_equipment();
    equipment.font = load_font(equipment.font_note);
    return equipment;
}

}  // namespace pc
