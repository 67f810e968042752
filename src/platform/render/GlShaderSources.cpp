/*
 * Holds the GLSL stages the renderer draws with, as plain strings to be compiled at run time. None
 * of them has a #version line, so one must be put ahead of the text, and the mesh vertex stage
 * also needs POINT_LIGHTS defined as 0 or 1. Stages are linked by matching names and types: an out
 * in a vertex string must agree with the in of every fragment string paired with it. One quad
 * vertex stage serves shadows, particles and sprites. Lighting, fog and the sky gradient are
 * computed per vertex, leaving little work per pixel.
 */
#include "platform/render/GlShaderSources.h"

namespace pb::gl_shaders {

// Instance rows 0 to 2 are the top three rows of an affine matrix, so a dot product with
// (position, 1) gives each world coordinate; iN0 to iN2 are instead the columns of the normal
// matrix. Diffuse light wraps past the edge: a surface side-on to the sun still gets 0.2, and
// light ends at a cosine of -0.25. Point lights fade as (1 - d²/r²)², so half the radius gives
// 0.75² = 0.5625. The radius in uPointPos.w is a divisor and must be nonzero even in an unused
// slot.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iN0;
layout(location = 6) in vec3 iN1;
layout(location = 7) in vec3 iN2;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec3 iEmission;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 vColor;

float FogFactor(float d) {
    if (uFog.w < -0.5) return 1.0;
    if (uFog.w < 0.5) return clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0);
    float k = uFog.z * d;
    if (uFog.w < 1.5) return exp(-k);
    return exp(-k * k);
}

void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 wp = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(iN0 * aNormal.x + iN1 * aNormal.y + iN2 * aNormal.z);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    light += uSunColor * clamp(dot(n, -uSunDir) * 0.8 + 0.2, 0.0, 1.0);
#if POINT_LIGHTS
    // Always all four (unused ones are black): a loop the shader compiler can unroll is far
    // cheaper on the software rasteriser than one that stops early. Instances out of every
    // point light's reach are drawn by the variant without this loop.
    for (int i = 0; i < 4; ++i) {
        vec3 toLight = uPointPos[i].xyz - wp;
        float d2 = dot(toLight, toLight);
        float r = uPointPos[i].w;
        float fall = clamp(1.0 - d2 / (r * r), 0.0, 1.0);
        float facing = clamp(dot(n, toLight * inversesqrt(max(d2, 1e-6))) * 0.8 + 0.2, 0.0, 1.0);
        light += uPointColor[i] * (fall * fall * facing);
    }
#endif
    vec3 c = iColor.rgb * light + iEmission;
    vColor = vec4(mix(uFogColor, c, FogFactor(length(wp - uCamPos))), iColor.a);
    gl_Position = uViewProj * vec4(wp, 1.0);
}
)";

// Lighting and fog are already in the interpolated colour. Fog changes only rgb, so the instance's
// alpha arrives untouched for blending.
const char* const kColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Corners arrive in world space, so there is no model matrix. FogFactor must stay the same as in
// kMeshVertex, or quads would fade differently from the meshes beside them. It returns the share
// of own colour kept: uFog.w of -1 means no fog, 0 linear from uFog.x to uFog.y (which must
// differ), 1 exponential, 2 exponential squared. With a range of 10 to 50, distance 20 gives 30/40
// = 0.75. vKind is flat so that the thresholds in the sprite stage see an exact value.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uFog;
out vec2 vUv;
out vec4 vColor;
out float vFog;
flat out float vKind;

float FogFactor(float d) {
    if (uFog.w < -0.5) return 1.0;
    if (uFog.w < 0.5) return clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0);
    float k = uFog.z * d;
    if (uFog.w < 1.5) return exp(-k);
    return exp(-k * k);
}

void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    vFog = FogFactor(length(aPos - uCamPos));
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Darkens by alpha alone and ignores the vertex rgb. With r the length of vUv, strength is (1 -
// r²)²: 0.5625 at r = 0.5 and zero from r = 1, which hides the quad's corners. Fog thins the
// shadow instead of tinting it.
const char* const kBlobFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
layout(location = 0) out vec4 oColor;
void main() {
    float k = clamp(1.0 - dot(vUv, vUv), 0.0, 1.0);
    oColor = vec4(0.0, 0.0, 0.0, vColor.a * k * k * vFog);
}
)";

// The falloff k(2 - k) equals 1 - r⁴ inside the unit circle, so it stays fuller than a blob:
// 0.9375 at r = 0.5. Additive output is already multiplied by alpha and fades to black in fog,
// since mixing in the fog colour would add light; its alpha of 1 keeps a source-alpha blend from
// scaling it again.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform float uAdditive;
layout(location = 0) out vec4 oColor;
void main() {
    float k = clamp(1.0 - dot(vUv, vUv), 0.0, 1.0);
    float a = vColor.a * k * (2.0 - k);
    if (uAdditive > 0.5)
        oColor = vec4(vColor.rgb * (a * vFog), 1.0);
    else
        oColor = vec4(mix(uFogColor, vColor.rgb, vFog), a);
}
)";

// Kinds: 2 + SpriteShape (square, circle, ring, diamond, star, cross, arrow).
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
flat in float vKind;
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;

float Edge(float d, float at) {
    return 1.0 - smoothstep(at - 0.06, at, d);
}

float Shape(float kind, vec2 uv) {
    float r = length(uv);
    if (kind < 2.5) return 1.0;
    if (kind < 3.5) return Edge(r, 1.0);
    if (kind < 4.5) return (1.0 - Edge(r, 0.68)) * Edge(r, 1.0);
    if (kind < 5.5) return Edge(abs(uv.x) + abs(uv.y), 1.0);
    if (kind < 6.5) {
        float a = atan(uv.x, uv.y);
        float reach = mix(0.42, 1.0, pow(abs(cos(2.5 * a)), 4.0));
        return Edge(r, reach);
    }
    if (kind < 7.5) return Edge(min(abs(uv.x), abs(uv.y)), 0.3);
    float head = uv.y > -0.05 ? Edge(abs(uv.x) + uv.y * 0.9, 0.9) : 0.0;
    float stem = uv.y < 0.0 ? Edge(abs(uv.x), 0.3) : 0.0;
    return max(head, stem);
}

void main() {
    oColor = vec4(mix(uFogColor, vColor.rgb, vFog), vColor.a * Shape(vKind, vUv));
}
)";

// The sky is worked out per corner of a screen-covering grid (kSkyColumns × kSkyRows cells,
// made from gl_VertexID) and blended across each cell: the gradient is smooth, and the software
// rasteriser then only fills flat colour.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uGlow;
uniform vec3 uSky;
uniform vec2 uGrid;
uniform int uFirstRow;
out vec3 vColor;
void main() {
    int corner = gl_VertexID - (gl_VertexID / 6) * 6;
    int cell = gl_VertexID / 6 + int(uGrid.x) * uFirstRow;
    int columns = int(uGrid.x);
    float cx = float(cell - (cell / columns) * columns);
    float cy = float(cell / columns);
    // Two triangles a cell: corners (0,0) (0,1) (1,1) and (0,0) (1,1) (1,0).
    float dx = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    float dy = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
    vec2 p = vec2((cx + dx) / uGrid.x, (cy + dy) / uGrid.y) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 d = normalize(w.xyz / w.w - uCamPos);
    float band = mix(0.05, 1.0, uSky.y);
    float t = clamp(d.y / band, -1.0, 1.0);
    float up = 1.0 - (1.0 - max(t, 0.0)) * (1.0 - max(t, 0.0));
    float down = 1.0 - (1.0 + min(t, 0.0)) * (1.0 + min(t, 0.0));
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, up) : mix(uHorizon, uBottom, down);
    vec3 g = normalize(vec3(sin(uSky.x), 0.12, cos(uSky.x)));
    // The glow fades out below the horizon band, so the sky under it is one flat colour (the
    // renderer leaves those rows to the clear colour).
    float glow = pow(max(dot(d, g), 0.0), 12.0) * uGlow.a * clamp(1.0 + d.y / band, 0.0, 1.0);
    c += uGlow.rgb * glow;
    vColor = c * uSky.z;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Separate from kColorFragment because the sky's vColor is a vec3 and the stages' types must
// match. The vertex stage puts the sky at depth 1, so a depth test against a buffer cleared to 1
// must let equal values pass.
const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vec4(vColor, 1.0);
}
)";

// Maps pixels with the origin at the top left and y downwards to clip space, hence the flipped y.
// On an 800 × 600 uScreen, (400, 150) becomes (0, 0.5). Both sizes must be nonzero.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Multiplies channel by channel, so a white texel shows the plain vertex colour. The rgb is not
// multiplied by alpha here; that is left to the blend.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// Takes world-space corners through the same view-projection as the meshes, without fog or
// lighting.
const char* const kDebugVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The colour is a uniform, so one draw call has one colour; a fill and its edges need separate
// draws to differ.
const char* const kDebugFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = uColor;
}
)";

}  // namespace pb::gl_shaders
