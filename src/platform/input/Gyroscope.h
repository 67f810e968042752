#pragma once
#include <optional>

#include "platform/math/Quaternion.h"

namespace pb {

/// The device attitude the gyroscope aiming reads (Input::gyro).
///
/// Attitude convention. attitude() is the device's orientation in the phone-style sensor frame (the identity
/// is the device lying flat, screen up), as a quaternion with the engine's rules. The game's landscape
/// mapping turns it into a view rotation:
///     view = Quaternion::Euler(90, 180, 0) * attitude * Quaternion::Euler(0, 0, 180)
/// (ViewFromAttitude; AttitudeFromView is its inverse). So the identity attitude looks straight down, with
/// the top of the picture towards the arena's forward direction (+z).
///
/// On the desktop there is no real sensor, so a virtual gyroscope drives the attitude from a yaw and a
/// pitch in degrees: yaw > 0 turns the view right, pitch > 0 looks up, and
///     ViewFromAttitude(attitude()) == Quaternion::Euler(-pitch, yaw, 0).
/// While `enabled` is set it integrates relative mouse motion while the cursor is captured (moving the mouse
/// right turns right, moving it away from you looks up unless `invertY`), the first gamepad's right stick
/// (pushing right turns right, pushing up looks up) and the first gamepad's own motion sensor if it has one.
class Gyroscope {
  public:
    /// Whether the game reads the gyroscope (gyroscope aiming on). The virtual gyroscope only moves while
    /// set.
    bool enabled = false;
    /// Whether the attitude comes from a handheld device's own sensor, which turns with the device when
    /// its screen is turned to portrait (so a portrait screen needs the portrait mapping). False for the
    /// virtual gyroscope; a phone's sensor layer (or a test standing in for one) sets it.
    bool handheld = false;
    /// Degrees the view turns per pixel of captured mouse motion.
    float mouseDegreesPerPixel = 0.12f;
    /// Degrees per second the view turns with the right stick fully pushed.
    float stickDegreesPerSecond = 150.0f;
    /// Moving the mouse away from you (or the stick up) looks down instead of up.
    bool invertY = false;
    /// The virtual pitch stays within ±this many degrees.
    static constexpr float kPitchLimit = 85.0f;

    /// The device attitude (see the class comment); an injected attitude wins until ClearAttitudeForTests().
    Quaternion attitude() const;
    /// The virtual gyroscope's yaw in degrees, in [0, 360); > 0 turned right.
    float yaw() const { return yaw_; }
    /// The virtual gyroscope's pitch in degrees, within ±kPitchLimit; > 0 looking up.
    float pitch() const { return pitch_; }

    /// Makes attitude() report `q` (normalised) until cleared.
    void SetAttitudeForTests(const Quaternion& q);
    /// Goes back to the virtual attitude.
    void ClearAttitudeForTests() { injected_.reset(); }
    /// Puts the virtual heading back to yaw 0, pitch 0 and forgets any injected attitude.
    void Reset();

    /// Adds captured mouse motion in pixels as SDL reports it (+x right, +y towards the user). Nothing while
    /// disabled.
    void AddMouseMotion(float dxPixels, float dyPixels);
    /// Integrates the first gamepad's right stick and motion sensor over `dtSeconds` of real time. The input
    /// layer calls it once a frame; nothing while disabled.
    void Advance(float dtSeconds);
    /// Turns the virtual heading by the given degrees (yaw > 0 right, pitch > 0 up), keeping the pitch limit.
    void Turn(float yawDegrees, float pitchDegrees);

    /// The game's landscape mapping from a device attitude to a view rotation (see the class comment).
    static Quaternion ViewFromAttitude(const Quaternion& attitude);
    /// The device attitude that the landscape mapping turns into `view`.
    static Quaternion AttitudeFromView(const Quaternion& view);

  private:
    float yaw_ = 0, pitch_ = 0;
    std::optional<Quaternion> injected_;
};

}  // namespace pb
