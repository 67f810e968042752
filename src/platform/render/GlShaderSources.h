#pragma once
// Platform-internal: the renderer's shader sources, written in the subset shared by desktop
// GLSL 3.30 and GLSL ES 3.00. The #version line (and ES precision lines) are put in front at
// run time, whichever kind of context the window got.

namespace pb::gl_shaders {

/// Lit, flat-shaded, instanced primitives (lighting and fog per corner).
extern const char* const kMeshVertex;
extern const char* const kColorFragment;
/// Flat quads: blob shadows, particles, sprites (one vertex stage, a fragment stage each).
extern const char* const kQuadVertex;
extern const char* const kBlobFragment;
extern const char* const kParticleFragment;
extern const char* const kSpriteFragment;
/// Sky grid size in cells (kSkyVertex builds kSkyColumns × kSkyRows × 6 corners).
inline constexpr int kSkyColumns = 24;
inline constexpr int kSkyRows = 14;
/// The gradient sky over the whole screen at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// The user interface: screen pixels, textured.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
/// Debug overlays: world positions in one colour.
extern const char* const kDebugVertex;
extern const char* const kDebugFragment;

}  // namespace pb::gl_shaders
