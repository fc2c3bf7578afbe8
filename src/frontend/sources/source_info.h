// What a buzzer device is, described once by the source that reports it: the merge, the press
// record, --test-buzzers, --check and the host view read this description, never the source.
// Plain data.
#pragma once

#include <cstdint>
#include <string>

namespace sources {

// Where the stamps of a device's reports come from. Every stamp is on CLOCK_MONOTONIC, in
// microseconds; these say how it got there.
enum class Stamps : std::uint8_t {
    Kernel,     // the kernel's, taken as the event came in (event devices)
    AsWritten,  // as the writer gave them (a FIFO standing for an event device)
    EventTime,  // the frontend's event time, to the millisecond (the keyboard buzzers)
    TakenIn,    // the time a batch of events was taken in: presses taken in together are a tie
    Converted,  // another clock's, converted through a measured offset: each report says how far
                // it may be off (Report::uncertainty_us)
};

// A kind of source as its readers name it: one static row for each kind, kept by the source.
struct SourceKind {
    const char* record_word;  // the press record's "source"
    const char* view_word;    // the host view's Source column
    const char* test_note;    // how --test-buzzers says a device of this kind is read
    Stamps stamps;
    // The host view names a device's button b (0 first) button_prefix followed by
    // b + first_button_number: "button 1", "F5".
    const char* button_prefix;
    int first_button_number;
};

// The kind of a device no source described: it is named as an event device is.
inline constexpr SourceKind kUnknownKind{"evdev", "event device", "kernel time stamps", Stamps::Kernel, "button ", 1};

// One device.
struct SourceInfo {
    const SourceKind* kind = &kUnknownKind;  // never null
    std::string name;                        // as the device names itself (record, --test-buzzers, --check)
    std::string display_name;                // as the host view lists it
    std::string path;                        // the device node, FIFO or address; empty where there is none
    int button_count = 0;
    // What tells the device apart when it is plugged in again (empty where it has none): the
    // physical port it is plugged into, and its own unique id (a serial number).
    std::string port;
    std::string unique_id;
    // Its buttons 1-4 are buzzers 1-4 whatever else is attached (a keyboard set), and it takes
    // no slot among the devices that are one buzzer each.
    bool buttons_are_buzzers = false;
};

}  // namespace sources
