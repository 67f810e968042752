/*
 * Draws a frame by running each camera in turn through one shared RenderQueue: Build fills it with
 * that camera's view, DrawQueue submits it, and the next camera overwrites it. The debug overlay
 * and the user interface follow on top. Capture and SaveScreenshot reuse the same path, and
 * without a working GL side all of it does nothing or reports failure.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UiDrawList.h"

namespace pb {

namespace {
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

RenderSystem::RenderSystem() : gl_(std::make_unique<GlRenderer>()), queue_(std::make_unique<RenderQueue>()) {
    if (!SDL_GL_GetCurrentContext()) {
        error_ = "no OpenGL context is current (the renderer needs the window build)";
        Log::Error("renderer: " + error_);
        // Init is skipped here, as GL calls need a current context.
        return;
    }
    if (!gl_->Init(error_)) Log::Error("renderer: " + error_);
}

RenderSystem::~RenderSystem() {
    // GL objects can only be freed while a context is current; at exit without one the driver
    // frees them with the context.
    if (!SDL_GL_GetCurrentContext()) gl_->Abandon();
}

bool RenderSystem::ready() const {
    return gl_ && gl_->ready();
}

void RenderSystem::Run(SystemPhase phase, float) {
    if (phase == SystemPhase::PostLate) Render();
}

void RenderSystem::Render() {
    if (!ready()) return;
    stats_ = {};
    const int width = Screen::width(), height = Screen::height();
    RenderWorld* world = RenderWorld::Current();
    // A copy, because sorting must not disturb the world's own list, whose order records which
    // camera became live first.
    std::vector<Camera*> cameras = world ? world->cameras() : std::vector<Camera*>{};
    // Stable, so cameras of equal depth keep that order: depths 1, 0, 1 for A, B, C draw as B, A,
    // C.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // The first camera clears the picture itself unless it only draws over what is there.
    gl_->BeginFrame(width, height,
                    cameras.empty() || cameras.front()->clearFlags == CameraClearFlags::DepthOnly);
    for (Camera* camera : cameras) {
        auto start = std::chrono::steady_clock::now();
        // A null world leaves cameras empty, so it is not dereferenced here.
        queue_->Build(*world, *camera);
        stats_.buildMs += MsSince(start);
        stats_.instances += queue_->instanceCount;
        stats_.renderers += queue_->renderersSeen;
        stats_.culled += queue_->renderersCulled;
        start = std::chrono::steady_clock::now();
        gl_->DrawQueue(*queue_);
        stats_.submitMs += MsSince(start);
    }
    auto start = std::chrono::steady_clock::now();
    // The queue still holds the last camera's matrices at this point; with no camera this frame
    // nothing has been built for it.
    if (debugShown_ && debugSource_ && !cameras.empty()) {
        // The overlay uses the view of the last camera drawn (normally the main one).
        if (const std::vector<Vector3>* triangles = debugSource_())
            gl_->DrawDebugTriangles(*queue_, *triangles);
    }
    // Drawn last to lie over everything, and also when there is no camera. The time the two
    // sources take counts towards submitMs.
    if (uiSource_)
        if (const UiDrawList* ui = uiSource_()) gl_->DrawUi(*ui);
    stats_.submitMs += MsSince(start);
    stats_.drawCalls = gl_->counters().drawCalls;
    stats_.triangles = gl_->counters().triangles;
}

bool RenderSystem::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready()) return false;
    // Drawn afresh because the back buffer's content is undefined once it has been presented. This
    // replaces stats_ as well.
    Render();
    return gl_->ReadPixels(rgba, width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!Capture(rgba, w, h)) {
        // Capture fails either for want of a renderer or in the read-back; ready() tells the two
        // apart.
        error = ready() ? "could not read the picture back" : "no renderer (" + error_ + ")";
        return false;
    }
    return PngFile::Write(path, w, h, rgba, error);
}

void RenderSystem::Finish() {
    if (ready()) gl_->Finish();
}

}  // namespace pb
