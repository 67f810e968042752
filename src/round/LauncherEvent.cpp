/*
 * Keeps one shared pointer to the live controller; the latest to join replaces the one before.
 */
#include "round/LauncherEvent.h"

namespace pb {

namespace {
LauncherEvent* live = nullptr;
}  // namespace

LauncherEvent* LauncherEvent::Live() {
    return live;
}

void LauncherEvent::JoinAsLive() {
    live = this;
}

void LauncherEvent::LeaveAsLive() {
    // An older controller leaving after its successor joined must not clear the successor.
    if (live == this) live = nullptr;
}

}  // namespace pb
