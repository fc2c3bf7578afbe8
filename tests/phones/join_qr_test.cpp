// The joining URL's QR code, read back by an independent reader (zbarimg, when installed) from
// the picture, and the text cells read back module by module.
#include "frontend/sources/phones/join_qr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string read_with_zbar(const std::filesystem::path& file) {
    const std::string command = "zbarimg --raw -q '" + file.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

class JoinQr : public testing::TestWithParam<const char*> {};

TEST_P(JoinQr, AReaderGetsTheUrlBack) {
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg is not installed";
    sources::phones::QrCode code;
    ASSERT_TRUE(sources::phones::qr_encode(GetParam(), code));
    int width = 0;
    const std::vector<std::uint8_t> pixels = sources::phones::qr_picture(code, 4, width);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * width));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quizbell_qr_" + std::to_string(::getpid()) + ".pgm");
    {
        std::ofstream out(file, std::ios::binary);
        out << "P5\n" << width << " " << width << "\n255\n";
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    const std::string read = read_with_zbar(file);
    std::filesystem::remove(file);
    EXPECT_EQ(read, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Urls, JoinQr,
                         testing::Values("http://127.0.0.1:8080/?j=k3vq8mzt2hxa",
                                         "http://192.168.100.200:65535/?j=abcdefghijkm",
                                         "http://[fd00:1234:5678:9abc::1]:8080/?j=23456789mnpq"),
                         [](const auto& param) { return "url" + std::to_string(param.index); });

// Each cell holds two modules: the upper and lower half blocks say which are light, and a quiet
// zone of light modules goes around.
TEST(JoinQrCells, TheCellsHoldEveryModule) {
    sources::phones::QrCode code;
    ASSERT_TRUE(sources::phones::qr_encode("http://127.0.0.1:8080/?j=k3vq8mzt2hxa", code));
    const std::vector<std::string> rows = sources::phones::qr_cells(code);
    const int modules = code.size + 4;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>((modules + 1) / 2));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), static_cast<std::size_t>(modules));
        for (int column = 0; column < modules; ++column) {
            const auto cell = static_cast<unsigned char>(rows[r][static_cast<std::size_t>(column)]);
            const bool upper_light = cell == 0xDB || cell == 0xDF;
            const bool lower_light = cell == 0xDB || cell == 0xDC;
            const int top = static_cast<int>(r) * 2;
            EXPECT_EQ(upper_light, !code.at(top - 2, column - 2)) << r << "," << column;
            if (top + 1 < modules) {
                EXPECT_EQ(lower_light, !code.at(top - 1, column - 2)) << r << "," << column;
            }
        }
    }
    // The finder pattern's corner: dark at the code's first module, light in the quiet zone.
    EXPECT_TRUE(code.at(0, 0));
    EXPECT_FALSE(code.at(-1, 0));
}

TEST(JoinQrCells, TooMuchTextIsRefused) {
    sources::phones::QrCode code;
    EXPECT_FALSE(sources::phones::qr_encode(std::string(4000, 'x'), code));
}

}  // namespace
