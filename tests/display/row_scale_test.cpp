// A row scaled by shuffles and pixel by pixel: each output pixel is the row's pixel at its column,
// for enlarging, one-to-one and reducing column steps, at the row's last pixels (the row's buffer
// is exactly its length: a read past it shows under the address sanitizer) and on short rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/display/row_scale.h"

namespace {

struct RowCase {
    const char* name;
    int image_w, output_w, first;  // output columns [first, output_w) of a fit output_w wide
};

TEST(RowScale, EveryOutputPixelIsTheRowPixelAtItsColumn) {
    const RowCase cases[] = {{"enlarged", 720, 1024, 0},      {"enlarged from an odd column", 640, 1021, 333},
                             {"more than double", 13, 29, 0}, {"one to one", 37, 37, 0},
                             {"reduced", 64, 41, 1},          {"shorter than a step", 7, 3, 0},
                             {"one pixel", 1, 5, 0}};
    for (const RowCase& c : cases)
        for (const bool shuffle : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shuffle ? ", shuffled" : ", pixel by pixel"));
            std::vector<std::uint32_t> line(static_cast<std::size_t>(c.image_w));
            for (std::size_t x = 0; x < line.size(); ++x) line[x] = 0x01000000u + static_cast<std::uint32_t>(x);
            std::vector<int> columns;
            for (int x = c.first; x < c.output_w; ++x)
                columns.push_back(static_cast<int>(static_cast<std::int64_t>(x) * c.image_w / c.output_w));
            const int count = static_cast<int>(columns.size());
            const display::RowScaler rows = display::row_scaler(columns.data(), count, c.image_w, shuffle);
            std::vector<std::uint32_t> out(columns.size() + 1, 0xdeadbeef);
            display::scale_row(rows, line.data(), out.data());
            for (int x = 0; x < count; ++x)
                ASSERT_EQ(out[static_cast<std::size_t>(x)],
                          line[static_cast<std::size_t>(columns[static_cast<std::size_t>(x)])])
                    << "output column " << x;
            EXPECT_EQ(out.back(), 0xdeadbeef) << "stored past the row";
        }
}

// A window's row put narrow and wide, from every alignment: every pixel copied, none past it.
TEST(RowScale, PutRowCopiesEveryPixelAtAnyAlignment) {
    for (const int count : {1, 5, 255, 256, 1021})
        for (int offset = 0; offset < 4; ++offset) {
            std::vector<std::uint32_t> from(static_cast<std::size_t>(count));
            for (std::size_t x = 0; x < from.size(); ++x) from[x] = 0x0A000000u + static_cast<std::uint32_t>(x);
            std::vector<std::uint32_t> window(static_cast<std::size_t>(count + 8), 0xdeadbeef);
            display::put_row(window.data() + offset, from.data(), count);
            display::end_rows();
            for (int x = 0; x < count + 8; ++x) {
                const bool inside = x >= offset && x < offset + count;
                ASSERT_EQ(window[static_cast<std::size_t>(x)],
                          inside ? from[static_cast<std::size_t>(x - offset)] : 0xdeadbeef)
                    << count << " pixels from " << offset << ": at " << x;
            }
        }
}

}  // namespace
