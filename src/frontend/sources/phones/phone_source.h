// Phones as a buzzer source: each phone that joins through the server (phone_server.h) is a
// device with one button, reported through submit with its converted stamp and how sure that is.
// The frontend opens the server at boot (the "phones: URL" lines) and tells the pages what the
// show looks like through the page_state function it gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sources/phones/phone_server.h"
#include "frontend/sources/source.h"

namespace sources::phones {

inline constexpr SourceKind kKind{"phone", "phone", "phone, stamped at the touch", Stamps::Converted, "button ", 1};

// Boot, before anything runs that needs ending: opens the server's socket for "[ADDR:]PORT".
// False with a message for the terminal when it cannot listen.
bool open(const std::string& spec, std::string& message);
// Whether open succeeded (with --phones); without it the source starts nothing.
bool is_open();
// Before start: what each phone's page shows, asked on the server's thread.
void set_page_state(PageState (*page_state)(int phone));

// The merge's device id of phone n (0 first), 0 while it has not joined.
int device_of(int phone);

// A phone as the host view shows it.
struct PhoneStatus {
    int device = 0;
    std::string name;
    std::string address;
    std::int64_t round_trip_us = 0;  // the lowest in its clock's window; 0 before the first
    std::int64_t uncertainty_us = 0;
    bool lost = false;
};
// Any thread: every phone joined so far, in the order they joined.
std::vector<PhoneStatus> phones_joined();

// Starts the server's thread; stops it, and every phone's button lets go with it.
extern const Source kSource;

}  // namespace sources::phones
