/*
 * Keeps one process-wide screen size and safe area, which the setters overwrite and the getters
 * read back.
 */
#include "platform/core/Screen.h"

namespace pb {

namespace {
struct State {
    int width = 1280;
    int height = 720;
    Rect safe{0, 0, 1280, 720};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
Rect Screen::safeArea() {
    return S().safe;
}
float Screen::dpi() {
    return 96.0f;
}
const char* Screen::orientation() {
    // A square screen counts as landscape.
    return S().width >= S().height ? "LandscapeLeft" : "Portrait";
}

void Screen::SetSize(int width, int height) {
    // Zero or negative sizes become 1, so 0 × 720 is stored as 1 × 720.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
    S().safe = Rect{0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}

void Screen::SetSafeArea(const Rect& area) {
    S().safe = area;
}

}  // namespace pb
