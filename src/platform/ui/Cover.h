#pragma once
#include "platform/ui/Graphic.h"

namespace pb {

/// A plain blocker: its rectangle stops pointers from reaching anything drawn under it (while
/// `blocksRaycasts`), and it draws a flat `color` when that colour is not fully transparent
/// (a dimmer behind a popup). Put one full-screen under a dialog to make the rest of the UI
/// unclickable.
class Cover : public Graphic {
  public:
    /// A cover starts fully transparent.
    Cover() { color = Color::clear; }

    /// Reflection: "color" and "blocksRaycasts" (the graphic's raycastTarget).
    static void Fields(Reflect<Cover>& r);

    /// Draws the flat colour when it is not transparent.
    void Build(UiMeshBuilder& mesh, const Rect& rect, const Color& drawColor) override;
};

}  // namespace pb
