#include "pc/equipment.h"

#include "pc/font.h"
#include "pc/host.h"

namespace pc {

Equipment survey_equipment() {
    Equipment equipment = host::survey_equipment();
    equipment.font = load_font(equipment.font_note);
    return equipment;
}

}  // namespace pc
