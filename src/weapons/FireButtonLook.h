#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pb {

class Gun;
class OverheatBar;

/// What the FIRE button shows.
enum class FireButtonState {
    Idle,        ///< ready to fire
    Pressed,     ///< held: the gun is firing
    Overheated,  ///< locked out until the heat is down again (held or not)
};

/// Sits on the FIRE button and shows the machine gun's real state, however the gun is fired
/// (the on-screen button, the mouse or the desktop Fire key all go through the gun's
/// `buttonPressed`): idle as built; pressed scaled down to `pressedScale` with its parts darkened
/// by `pressedShade`; overheated (the heat bar's lock-out) greyed with the label reading
/// `overheatText`. The look is applied when the state changes.
class FireButtonLook : public Behaviour {
  public:
    Ref<Gun> gun;                           ///< whose state is shown (not owned)
    Ref<OverheatBar> bar;                   ///< the lock-out (empty: the gun's heat bar)
    std::vector<Ref<Image>> parts;          ///< the images that darken or grey out
    Ref<Text> label;                        ///< "FIRE" / "OVERHEAT"
    float pressedScale = 0.9f;              ///< the button's scale while held
    float pressedShade = 0.8f;              ///< colour factor of the parts while held
    std::string overheatText = "OVERHEAT";  ///< the label while locked out
    float overheatFontSize = 26;            ///< the label's size while locked out (a longer word)

    /// Remembers the built look (colours, label, scale).
    void Awake() override;
    /// Finds the machine gun when none is linked.
    void Start() override;
    /// Follows the gun's state.
    void LateUpdate() override;

    /// The state the gun is in now (idle without a gun).
    FireButtonState State() const;
    /// The state last shown.
    FireButtonState shown() const { return shown_; }

    /// Reflected fields.
    static void Fields(Reflect<FireButtonLook>& r);

  private:
    void Show(FireButtonState state);

    std::vector<Color> partColors_;
    Color labelColor_;
    Color labelOutline_;
    std::string labelText_;
    float labelSize_ = 0;
    Vector3 scale_{1, 1, 1};
    FireButtonState shown_ = FireButtonState::Idle;
    bool remembered_ = false;
};

}  // namespace pb
