/*
 * Hands the intro over to the first level by two routes that meet in EndMovie: the sequence begun
 * in Start, which polls the player once a frame, and Skip, reached from the input check in Update
 * or from the reflected button. Whichever arrives first sets ended_, and the other then finds it
 * set and does nothing.
 */
#include "frontend/VideoPlayerScript.h"

#include "frontend/LevelLaunch.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/video/VideoPlayer.h"

namespace pb {

void VideoPlayerScript::Fields(Reflect<VideoPlayerScript>& r) {
    r.Field("video", &VideoPlayerScript::video).Method("Skip", &VideoPlayerScript::Skip);
}

void VideoPlayerScript::Start() {
    if (!video) video = gameObject()->GetComponent<VideoPlayer>();
    StartSequence(WatchFilm());
}

void VideoPlayerScript::Update() {
    bool tapped = false;
    for (int i = 0; i < Input::touchCount() && !tapped; ++i)
        tapped = Input::GetTouch(i).phase == TouchPhase::Began;
    // The full-screen key belongs to the window, not to the film.
    const bool key = Input::anyKeyDown() && !Bindings::Pressed("Fullscreen");
    if (tapped || key) Skip();
}

void VideoPlayerScript::Skip() {
    // Returning before Pause keeps a late tap from touching the player once the hand-over is made.
    if (ended_) return;
    if (VideoPlayer* player = video.get()) player->Pause();
    EndMovie();
}

Sequence VideoPlayerScript::WatchFilm() {
    co_await WaitRealtime(kStartDelay);
    // A missing film counts as one that has stopped, so a broken intro never holds the player.
    while (!ended_ && video && video->isPlaying())
        co_await NextFrame{};
    EndMovie();
}

void VideoPlayerScript::EndMovie() {
    if (ended_) return;
    // Set before the record is saved and the load requested, so a repeat call stops at the guard
    // above.
    ended_ = true;
    Log::Info("Movie Ended!");
    Entries e = sm::Load();
    e.lvlEnvironment = 0;
    sm::Save(e);
    LevelLaunch::Prepare(kFirstLevel);
    if (Engine* engine = Engine::Current()) engine->RequestSceneLoad(kFirstLevel);
}

}  // namespace pb
