#include "frontend/script/snapshot.h"
// TODO(display): PNG and text snapshots.
namespace script {
bool write_snapshot(const std::string&) { return true; }
}  // namespace script
