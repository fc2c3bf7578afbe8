// The press record's lines about the buzzers, byte for byte (readers of old records rely on
// them): the devices there when it opens, the keyboard buzzers first; a device that comes and
// goes; presses and releases with the game port's button each is (the key "line"), null where
// there is none.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buzzers/table_event.h"
#include "frontend/buzzers/device_record.h"
#include "frontend/record/press_record.h"
#include "frontend/sources/event_device/event_device.h"
#include "frontend/sources/fifo/fifo_device.h"
#include "frontend/sources/phones/phone_source.h"
#include "frontend/sources/sdl_joystick/joystick_fallback.h"
#include "support/program_run.h"

namespace {

using buzzers::TableEvent;
using Kind = TableEvent::Kind;

using buzzertest::event;

class DeviceRecord : public ::testing::Test {
protected:
    void SetUp() override {
        cli::Options options;
        options.record_path = (dir_.path() / "record.jsonl").string();
        std::string message;
        ASSERT_EQ(record::open_file(options, false, message), record::Open::Opened) << message;
    }
    void TearDown() override { record::close_file(); }

    std::string written() {
        record::close_file();
        return dir_.read("record.jsonl");
    }

    static std::shared_ptr<const sources::SourceInfo> info(const sources::SourceKind& kind, std::string name,
                                                           std::string path, int buttons) {
        return std::make_shared<const sources::SourceInfo>(
            sources::SourceInfo{&kind, std::move(name), "shown otherwise", std::move(path), buttons, "", "", false});
    }

    qbtest::TempDir dir_;
};

TEST_F(DeviceRecord, TheDevicesThereWhenItOpensComeAfterTheKeyboardBuzzers) {
    buzzers::DeviceTable table;
    table.devices.push_back({7, {0, 20, 0}, info(sources::fifo::kKind, "FIFO event0", "/in/event0", 20), {}});
    table.devices.push_back(
        {9, {1, 11, 0}, info(sources::event_device::kKind, "Pad \"X\"", "/dev/input/event5", 11), {}});
    buzzers::record_devices(table, 42);
    EXPECT_EQ(written(),
              "{\"event\":\"device\",\"t_us\":42,\"slot\":null,\"name\":\"keyboard F5-F8\",\"path\":null,"
              "\"source\":\"keyboard\",\"buttons\":4}\n"
              "{\"event\":\"device\",\"t_us\":42,\"slot\":0,\"name\":\"FIFO event0\",\"path\":\"/in/event0\","
              "\"source\":\"evdev\",\"buttons\":20}\n"
              "{\"event\":\"device\",\"t_us\":42,\"slot\":1,\"name\":\"Pad \\\"X\\\"\",\"path\":\"/dev/input/event5\","
              "\"source\":\"evdev\",\"buttons\":11}\n");
}

TEST_F(DeviceRecord, ADeviceComesIsPressedAndGoes) {
    const auto pad = info(sources::sdl_joystick::kKind, "Old pad", "", 12);
    buzzers::record_event(event(Kind::Attached, 100, 2, 0, 0, pad));
    buzzers::record_event(event(Kind::Press, 200, 2, 5, 3, pad));
    buzzers::record_event(event(Kind::Release, 300, 2, 5, 3, pad));
    buzzers::record_event(event(Kind::Press, 400, -1, 0, 1, nullptr));  // the keyboard buzzers' F5
    buzzers::record_event(event(Kind::Press, 500, 0, 1, 0, pad));       // a colour button: no game button
    buzzers::record_event(event(Kind::Removed, 600, 2, 0, 0, pad));
    EXPECT_EQ(written(),
              "{\"event\":\"device\",\"t_us\":100,\"slot\":2,\"name\":\"Old pad\",\"path\":null,\"source\":\"sdl\","
              "\"buttons\":12}\n"
              "{\"event\":\"press\",\"t_us\":200,\"slot\":2,\"button\":5,\"line\":3}\n"
              "{\"event\":\"release\",\"t_us\":300,\"slot\":2,\"button\":5,\"line\":3}\n"
              "{\"event\":\"press\",\"t_us\":400,\"slot\":null,\"button\":0,\"line\":1}\n"
              "{\"event\":\"press\",\"t_us\":500,\"slot\":0,\"button\":1,\"line\":null}\n"
              "{\"event\":\"device_removed\",\"t_us\":600,\"slot\":2,\"name\":\"Old pad\",\"path\":null,"
              "\"source\":\"sdl\"}\n");
}

// A phone's press line carries its own stamp, the offset, the round trip and the uncertainty; a
// press that only the stamps' uncertainty ties to another says so. Other devices' lines do not.
TEST_F(DeviceRecord, APhonesPressSaysWhereItsStampCameFrom) {
    const auto phone = info(sources::phones::kKind, "Android Chrome", "192.168.1.20", 1);
    TableEvent press = event(Kind::Press, 1000, 1, 0, 2, phone);
    press.uncertainty_us = 1800;
    press.conversion = {51000, 50200, 4300};
    press.uncertain_tie = true;
    buzzers::record_event(press);
    TableEvent release = event(Kind::Release, 1200, 1, 0, 2, phone);
    release.uncertainty_us = 1800;
    release.conversion = {51200, 50200, 4300};
    buzzers::record_event(release);
    TableEvent tied = event(Kind::Press, 1500, 0, 0, 1, info(sources::fifo::kKind, "FIFO", "/in/f", 4));
    tied.uncertain_tie = true;
    buzzers::record_event(tied);
    EXPECT_EQ(
        written(),
        "{\"event\":\"press\",\"t_us\":1000,\"slot\":1,\"button\":0,\"line\":2,\"own_us\":51000,"
        "\"offset_us\":50200,\"round_trip_us\":4300,\"uncertainty_us\":1800,\"tie_within_uncertainty\":true}\n"
        "{\"event\":\"release\",\"t_us\":1200,\"slot\":1,\"button\":0,\"line\":2,\"own_us\":51200,"
        "\"offset_us\":50200,\"round_trip_us\":4300,\"uncertainty_us\":1800}\n"
        "{\"event\":\"press\",\"t_us\":1500,\"slot\":0,\"button\":0,\"line\":1,\"tie_within_uncertainty\":true}\n");
}

}  // namespace
