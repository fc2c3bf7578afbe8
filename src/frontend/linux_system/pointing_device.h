// Whether the system has a pointing device, found without opening a display: a mouse handler in
// the kernel's list of input devices, or a desktop session (X11 or Wayland), which always has a
// pointer.
#pragma once

namespace linux_system {

bool system_has_pointing_device();

}  // namespace linux_system
