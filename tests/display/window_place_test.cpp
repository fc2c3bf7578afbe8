// Where the show and the host view go, for the displays there are, the pointer and the options.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "frontend/display/window_place.h"
#include "support/case_name.h"

namespace {

using display::Area;
using display::WindowSpot;

}  // namespace

namespace display {
// gtest prints these in failures.
void PrintTo(const Area& a, std::ostream* os) { *os << "{" << a.x << "," << a.y << " " << a.w << "x" << a.h << "}"; }
void PrintTo(const WindowSpot& s, std::ostream* os) {
    *os << "display " << s.display << (s.full_screen ? " full " : " window ");
    PrintTo(s.area, os);
}
}  // namespace display

namespace {

const std::vector<Area> kOne{{0, 0, 1600, 900}};
// A laptop at the left and a projector of another size at its right.
const std::vector<Area> kTwo{{0, 0, 1920, 1080}, {1920, 0, 1280, 720}};

struct PlaceCase {
    const char* name;
    std::vector<Area> displays;
    int pointer;
    std::function<void(cli::Options&)> options;
    WindowSpot show;
    bool host_view;
    WindowSpot host;  // when host_view
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Place : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Place, ShowAndHostViewGoWhereTheDisplaysAndOptionsSay) {
    const PlaceCase& c = GetParam();
    cli::Options options;
    if (c.options) c.options(options);
    const display::WindowPlan plan = display::plan_windows(c.displays, c.pointer, options);
    EXPECT_EQ(plan.show, c.show);
    ASSERT_EQ(plan.host_view, c.host_view);
    if (c.host_view) {
        EXPECT_EQ(plan.host, c.host);
    }
    EXPECT_EQ(plan.note, "");
}

const WindowSpot kShowFullOnOne{0, true, {0, 0, 1600, 900}};
const WindowSpot kLaptopFull{0, true, {0, 0, 1920, 1080}};
const WindowSpot kProjectorFull{1, true, {1920, 0, 1280, 720}};

INSTANTIATE_TEST_SUITE_P(
    Displays, Place,
    ::testing::Values(
        // One display may be mirrored to the audience: no host view unless asked for.
        PlaceCase{"one_display_show_alone", kOne, 0, nullptr, kShowFullOnOne, false, {}},
        PlaceCase{"one_display_windowed",
                  kOne,
                  0,
                  [](cli::Options& o) { o.windowed = true; },
                  {0, false, {320, 90, 960, 720}},
                  false,
                  {}},
        // Asked for: the host view at the right at one pixel a font pixel, the show's window in
        // the room left of it, beside it and not under it.
        PlaceCase{"one_display_host_window",
                  kOne,
                  0,
                  [](cli::Options& o) { o.host_window = true; },
                  {0, false, {8, 99, 936, 702}},
                  true,
                  {0, false, {952, 210, 640, 480}}},
        // With phones, wider by the room of their joining code beside the view.
        PlaceCase{"one_display_host_window_phones",
                  kOne,
                  0,
                  [](cli::Options& o) {
                      o.host_window = true;
                      o.phones = "8080";
                  },
                  {0, false, {8, 151, 797, 597}},
                  true,
                  {0, false, {813, 210, 779, 480}}},
        PlaceCase{"one_display_host_display_named",
                  kOne,
                  0,
                  [](cli::Options& o) { o.host_display = 0; },
                  {0, false, {8, 99, 936, 702}},
                  true,
                  {0, false, {952, 210, 640, 480}}},
        PlaceCase{"one_display_no_host_window",
                  kOne,
                  0,
                  [](cli::Options& o) { o.no_host_window = true; },
                  kShowFullOnOne,
                  false,
                  {}},
        // Too little room beside it: the show's window keeps a usable size and overlaps.
        PlaceCase{"small_display_host_window",
                  {{0, 0, 800, 600}},
                  0,
                  [](cli::Options& o) { o.host_window = true; },
                  {0, false, {8, 180, 320, 240}},
                  true,
                  {0, false, {152, 60, 640, 480}}},
        // Two displays: the host started from the one under the pointer; the show goes to the other.
        PlaceCase{"two_pointer_on_laptop", kTwo, 0, nullptr, kProjectorFull, true, kLaptopFull},
        PlaceCase{"two_pointer_on_projector", kTwo, 1, nullptr, kLaptopFull, true, kProjectorFull},
        PlaceCase{"two_show_named_where_the_pointer_is", kTwo, 0, [](cli::Options& o) { o.display = 0; }, kLaptopFull,
                  true, kProjectorFull},
        PlaceCase{"two_host_display_named", kTwo, 0, [](cli::Options& o) { o.host_display = 1; }, kLaptopFull, true,
                  kProjectorFull},
        PlaceCase{"two_both_named_the_same",
                  kTwo,
                  0,
                  [](cli::Options& o) {
                      o.display = 1;
                      o.host_display = 1;
                  },
                  {1, false, {1928, 129, 616, 462}},
                  true,
                  {1, false, {2552, 120, 640, 480}}},
        PlaceCase{"two_host_window",
                  kTwo,
                  0,
                  [](cli::Options& o) { o.host_window = true; },
                  kProjectorFull,
                  true,
                  {0, false, {640, 300, 640, 480}}},
        PlaceCase{"two_host_window_phones",
                  kTwo,
                  0,
                  [](cli::Options& o) {
                      o.host_window = true;
                      o.phones = "8080";
                  },
                  kProjectorFull,
                  true,
                  {0, false, {570, 300, 779, 480}}},
        PlaceCase{
            "two_no_host_window", kTwo, 0, [](cli::Options& o) { o.no_host_window = true; }, kProjectorFull, false, {}},
        PlaceCase{"two_show_windowed",
                  kTwo,
                  0,
                  [](cli::Options& o) { o.windowed = true; },
                  {1, false, {2080, 0, 960, 720}},
                  true,
                  kLaptopFull},
        PlaceCase{"no_display_reported", {}, -1, nullptr, {0, true, {0, 0, 1024, 768}}, false, {}}),
    qbtest::ByName{});

// A display that is not there is said, and the program chooses as if it had not been named.
TEST(Place, ADisplayThatIsNotThereIsSaidAndLeftToTheProgram) {
    cli::Options options;
    options.display = 5;
    options.host_display = 2;
    const display::WindowPlan plan = display::plan_windows(kTwo, 0, options);
    EXPECT_EQ(plan.note,
              "QuizBell: --display 5: there is no such display (2 displays, numbered from 0)\n"
              "QuizBell: --host-display 2: there is no such display (2 displays, numbered from 0)");
    EXPECT_EQ(plan.show, kProjectorFull);
    EXPECT_TRUE(plan.host_view);
    EXPECT_EQ(plan.host, kLaptopFull);
}

// Alt+Enter takes the show out of full screen into its planned window.
TEST(Place, TheShowsWindowedPlaceIsKeptForAltEnter) {
    const display::WindowPlan plan = display::plan_windows(kTwo, 0, cli::Options{});
    EXPECT_EQ(plan.show_windowed, (Area{2080, 0, 960, 720}));
}

}  // namespace
