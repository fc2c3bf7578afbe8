// The table of picture types as its readers take it: the quiz check judges a picture against the
// mode show_picture puts it in, and each extension names its own row.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/picture_check.h"
#include "kit/picture_types.h"
#include "media/show_file.h"
#include "pc/video.h"
#include "support/program_run.h"

namespace {

std::string check_fixture(const char* name) { return std::string(QB_FIXTURES_DIR) + "/check/" + name; }

struct Shown {
    const char* name;  // the upper-case name it is shown under
    std::string fixture;
};

void PrintTo(const Shown& s, std::ostream* os) { *os << s.name; }

class CheckAndShow : public ::testing::TestWithParam<Shown> {
protected:
    qbtest::TempDir dir_;
};

// For a picture of every type, with the SVGA modes off and on: a picture the show refuses is one the
// check refuses for its mode, and a picture it shows is one the check passes, or says is scaled
// down into the very mode the show set.
TEST_P(CheckAndShow, JudgeAPictureInTheSameMode) {
    const std::string path = (dir_.path() / GetParam().name).string();
    kittest::write_bytes(path, kittest::read_bytes(GetParam().fixture));
    for (const bool svga : {false, true}) {
        SCOPED_TRACE(svga ? "SVGA on" : "SVGA off");
        kittest::start_clean(svga);
        const KitPictureCheck check = kit_check_picture(path.c_str());
        if (show_picture(path.c_str()) != 0) {
            EXPECT_EQ(pc::video_mode().number, kKitTextMode80);
            EXPECT_EQ(check.verdict, kKitPictureRefused) << check.reason;
            EXPECT_NE(check.reason.find("the SVGA modes are off"), std::string::npos) << check.reason;
            continue;
        }
        const pc::VideoMode& shown = pc::video_mode();
        const std::string mode_text =
            " in the " + std::to_string(shown.width) + " x " + std::to_string(shown.height) + " mode";
        EXPECT_TRUE(check.verdict == kKitPictureOk || check.verdict == kKitPictureScaled) << check.reason;
        EXPECT_TRUE(check.verdict != kKitPictureScaled || check.reason.ends_with(mode_text)) << check.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, CheckAndShow,
                         ::testing::Values(Shown{"VGA.PCX", kittest::picture_path("vga_8x1.pcx")},
                                           Shown{"SVGA.PCX", check_fixture("svga.pcx")},
                                           Shown{"PHOTO.PCX", check_fixture("photo24.pcx")},
                                           Shown{"SMALL.GIF", kittest::picture_path("local.gif")},
                                           Shown{"LARGE.GIF", kittest::picture_path("large.gif")},
                                           Shown{"WIDE.GIF", check_fixture("wide.gif")},
                                           Shown{"MOVING.GIF", kittest::picture_path("anim_previous.gif")},
                                           Shown{"PHOTO.PNG", check_fixture("photo.png")},
                                           Shown{"PHOTO.JPG", kittest::picture_path("photo_16x12.jpg")}),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

// Rows are tried in order and an extension is found anywhere in a name, so an extension that holds
// an earlier row's (".GIFV" after ".GIF") would never reach its own row.
TEST(PictureTypes, EachExtensionNamesItsOwnRow) {
    for (const KitPictureType& type : kit_picture_types())
        for (const char* extension : type.extensions) {
            const std::string name = std::string("TEAM") + extension;
            EXPECT_EQ(kit_picture_type(name.c_str()), &type) << name;
        }
    EXPECT_EQ(kit_picture_type("TEAM.TIF"), nullptr);
    EXPECT_EQ(kit_picture_type(nullptr), nullptr);
}

}  // namespace
