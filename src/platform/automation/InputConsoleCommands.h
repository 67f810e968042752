#pragma once

namespace pb {

class AutomationConsole;

/// Adds the console commands that give input as a player does: `drag` and `touch` (a finger on the
/// screen, for touch aiming and the on-screen buttons), `gyro` (the device attitude, for gyroscope
/// aiming), `key` and `action` (keyboard keys, and the key bound to an operation such as Fire). Screen
/// points are pixels with the origin at the top-left corner and y down, as `click` reports them.
void AddInputConsoleCommands(AutomationConsole& console);

}  // namespace pb
