#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"

namespace pb {

class VideoPlayer;

/// The intro scene's director: it waits 1 s of real time, then looks once a frame whether the film
/// still plays. When the film has stopped, or the player skips it (the Skip button, any key or mouse
/// button but the full-screen key, a tap anywhere), it logs "Movie Ended!", clears `lvlEnvironment` in the
/// save record, prepares the record for the first level and loads it. The hand-over happens once, however
/// many of these come in the same frame.
class VideoPlayerScript : public Behaviour {
  public:
    /// The scene the intro hands over to: map level 1.
    static constexpr const char* kFirstLevel = "SampleScene";
    /// Real seconds before the script starts watching the film.
    static constexpr float kStartDelay = 1.0f;

    /// The film; when unset, the video player on this object.
    Ref<VideoPlayer> video;

    /// Ends the film early, as its natural end would (bound to the Skip button).
    void Skip();
    /// Whether the hand-over to the first level has been made.
    bool ended() const { return ended_; }

    /// Starts watching the film.
    void Start() override;
    /// A key (not the full-screen key), mouse button or new touch skips the film.
    void Update() override;

    /// Reflected field `video` and method `Skip`.
    static void Fields(Reflect<VideoPlayerScript>& r);

  private:
    Sequence WatchFilm();
    void EndMovie();

    bool ended_ = false;
};

}  // namespace pb
