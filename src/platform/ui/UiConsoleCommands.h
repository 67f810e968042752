#pragma once

namespace pb {

class AutomationConsole;

/// Adds the UI commands to the automation console: `click <path>` (a pointer down and up),
/// `press <path>` (down, held) and `release <path>` (up) at the centre of the element's screen
/// rectangle, handled at once against a fresh layout. Each answers
/// {"ok":true,"path":…,"at":[x,y],"hit":…} or an error that says why the element cannot be
/// pressed: no such object, inactive, no RectTransform, not under an enabled canvas, on a
/// world-space canvas, faded out or not taking pointers (CanvasGroup), empty, off screen, clipped
/// by a mask, covered by another element (named), nothing there takes pointers, or not interactable.
void AddUiConsoleCommands(AutomationConsole& console);

}  // namespace pb
