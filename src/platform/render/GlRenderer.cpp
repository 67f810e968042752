/*
 * Draws a RenderQueue, debug triangles and a UiDrawList through OpenGL or OpenGL ES. Init compiles
 * the programs and lays out the vertex arrays; a frame then starts with BeginFrame, which sets the
 * size that DrawUi and ReadPixels use. Instance, quad and UI buffers grow but do not shrink, and
 * get a new store before each upload. The passes share GL state: each sets its own blending and
 * leaves depth writes on and culling off, which later passes and clears rely on. Until Init
 * succeeds, the drawing methods return at once.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/UiDrawList.h"

namespace pb {

namespace {

// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A shader that fails to compile is deleted, its message goes to `log` and 0 is returned; on
// success the caller owns the shader.
GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(s, sizeof buffer - 1, nullptr, buffer);
        log = buffer;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void SetColor3(GLint at, const Color& c) {
    glUniform3f(at, c.r, c.g, c.b);
}

}  // namespace

// Asks GL once per name and keeps the answer, including -1 for a name the program does not use;
// glUniform calls ignore that location. The cached locations hold only as long as the program is
// not linked again.
int GlRenderer::Program::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const int at = glGetUniformLocation(id, name);
    uniforms.emplace(name, at);
    return at;
}

GlRenderer::~GlRenderer() {
    // Makes no GL calls when abandoned_ is set or Init created nothing. After a half-finished Init
    // the lists below still work, since GL ignores names that are 0 when deleting.
    if (abandoned_ || (!ready_ && !mesh_.id && !meshVao_)) return;
    for (Program* p : {&mesh_, &meshPointLit_, &blob_, &particle_, &sprite_, &sky_, &ui_, &debug_})
        if (p->id) glDeleteProgram(p->id);
    const GLuint vaos[] = {meshVao_, quadVao_, emptyVao_, uiVao_, debugVao_};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(vaos)), vaos);
    const GLuint buffers[] = {meshVbo_, meshIbo_, instanceVbo_, quadVbo_,
                              quadIbo_, uiVbo_,   uiIbo_,       debugVbo_};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    glDeleteTextures(1, &whiteTexture_);
    for (auto& [id, slot] : uiTextures_)
        glDeleteTextures(1, &slot.texture);
}

bool GlRenderer::Build(Program& p, const char* vertex, const char* fragment, const char* name,
                       std::string& error, const char* defines) {
    // GLSL wants #version ahead of any other code, so the sources must not carry their own; the
    // defines follow it.
    const std::string header =
        std::string(gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          : "#version 330 core\n") +
        defines;
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked by the delete and lives as long as the program holds it,
    // so both can go before the link result is known.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(p.id, sizeof buffer - 1, nullptr, buffer);
        error = std::string(name) + " program: " + buffer;
        // p.id stays set after a failed link, which lets the destructor delete the program.
        return false;
    }
    return true;
}

bool GlRenderer::Init(std::string& error) {
    // Settled before the first Build, which picks the shader header by it.
    gles_ = !epoxy_is_desktop_gl();
    using namespace gl_shaders;
    // The chain stops at the first program that fails, with its message in `error`. The two mesh
    // programs share their sources and differ only in POINT_LIGHTS.
    if (!Build(mesh_, kMeshVertex, kColorFragment, "mesh", error, "#define POINT_LIGHTS 0\n") ||
        !Build(meshPointLit_, kMeshVertex, kColorFragment, "point-lit mesh", error,
               "#define POINT_LIGHTS 1\n") ||
        !Build(blob_, kQuadVertex, kBlobFragment, "blob", error) ||
        !Build(particle_, kQuadVertex, kParticleFragment, "particle", error) ||
        !Build(sprite_, kQuadVertex, kSpriteFragment, "sprite", error) ||
        !Build(sky_, kSkyVertex, kSkyFragment, "sky", error) ||
        !Build(ui_, kUiVertex, kUiFragment, "ui", error) ||
        !Build(debug_, kDebugVertex, kDebugFragment, "debug", error))
        return false;

    // Every primitive mesh, each detail level, in one vertex and one index buffer.
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    batches_.assign(RenderQueue::kBatchCount, {});
    // Batches come in fours with the same geometry, so each shape and level is stored once and
    // four entries point at one index range.
    for (int b = 0; b < RenderQueue::kBatchCount; b += 4) {
        const PrimitiveMesh& m = PrimitiveMesh::Get(RenderQueue::BatchShape(b), RenderQueue::BatchLevel(b));
        // Six floats make a vertex, so this counts the vertices already stored. For a mesh that
        // follows 24 of them, index 3 becomes 27 in the shared buffer.
        const auto base = static_cast<std::uint32_t>(vertices.size() / 6);
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            const Vector3& p = m.positions[i];
            const Vector3& n = m.normals[i];
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        Batch batch{static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(m.indices.size())};
        for (std::uint32_t i : m.indices)
            indices.push_back(base + i);
        for (int variant = 0; variant < 4; ++variant)
            batches_[static_cast<std::size_t>(b + variant)] = batch;
    }
    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
    glGenBuffers(1, &meshIbo_);
    // The element buffer binding belongs to the bound vertex array, so meshVao_ has to be bound
    // here; draws then need only bind the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Attributes 2 to 9 advance once per instance instead of per vertex. DrawMeshes sets their
    // pointers for each batch, so none are given here.
    for (GLuint a = 2; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    // Quads: positions, texture coordinates, colour bytes and a kind, four corners each.
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const GLsizei qs = sizeof(RenderQueue::QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, qs, Offset(offsetof(RenderQueue::QuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qs, Offset(offsetof(RenderQueue::QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, qs, Offset(offsetof(RenderQueue::QuadVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, qs, Offset(offsetof(RenderQueue::QuadVertex, kind)));
    glGenBuffers(1, &quadIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    EnsureQuadIndices(1024);

    // The sky makes its own corners; core contexts still want a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);

    // User interface vertices exactly as UiDrawList holds them.
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const GLsizei us = sizeof(UiDrawList::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, Offset(offsetof(UiDrawList::Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, Offset(offsetof(UiDrawList::Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, Offset(offsetof(UiDrawList::Vertex, r)));
    glGenBuffers(1, &uiIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);

    glGenVertexArrays(1, &debugVao_);
    glBindVertexArray(debugVao_);
    glGenBuffers(1, &debugVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, debugVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), Offset(0));
    glBindVertexArray(0);

    // One white pixel, which TextureFor hands out when an image is absent or unusable.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    ready_ = true;
    return true;
}

// The indices follow a fixed pattern whatever the vertices hold, so one buffer serves all the quad
// programs and is rebuilt only for a larger count.
void GlRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= quadIndexQuads_) return;
    // At least doubling keeps rebuilds rare: with 1024 quads in place, a request for 1025 makes
    // 2048.
    std::size_t n = std::max<std::size_t>(quadIndexQuads_ * 2, quads);
    std::vector<std::uint32_t> idx;
    idx.reserve(n * 6);
    for (std::uint32_t q = 0; q < n; ++q) {
        // The diagonal joins the first and third corner, so quad 1 gives 4, 5, 6 and 4, 6, 7.
        const std::uint32_t b = q * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    quadIndexQuads_ = n;
}

void GlRenderer::BeginFrame(int width, int height, bool clear, const Color& color) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    counters_ = {};
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the write masks, so all of them are opened first.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearDepthf(1.0f);
    if (!clear) return;
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The program must already be in use, since glUniform writes to the current one.
void GlRenderer::SetSceneUniforms(Program& p, const RenderQueue& q) {
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, q.viewProjection.m);
    glUniform3f(p.Uniform("uCamPos"), q.cameraPosition.x, q.cameraPosition.y, q.cameraPosition.z);
    // -1 lies outside the FogMode values 0 to 2 and marks fog as off.
    const float mode = q.fog ? static_cast<float>(q.fogMode) : -1.0f;
    glUniform4f(p.Uniform("uFog"), q.fogStart, q.fogEnd, q.fogDensity, mode);
    SetColor3(p.Uniform("uFogColor"), q.fogColor);
}

void GlRenderer::SetMeshUniforms(Program& p, const RenderQueue& q) {
    glUseProgram(p.id);
    SetSceneUniforms(p, q);
    glUniform3f(p.Uniform("uSunDir"), q.sunDirection.x, q.sunDirection.y, q.sunDirection.z);
    SetColor3(p.Uniform("uSunColor"), q.sunColor);
    SetColor3(p.Uniform("uAmbientSky"), q.ambientSky);
    SetColor3(p.Uniform("uAmbientGround"), q.ambientGround);
    if (&p != &meshPointLit_) return;
    // Unused slots: black lights with a harmless range (the shader always runs all four).
    float pos[4 * RenderQueue::kMaxPointLights] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    float col[3 * RenderQueue::kMaxPointLights] = {};
    // Light 2 fills pos[8] to pos[11] and col[6] to col[8]. pointLightCount must stay within
    // kMaxPointLights, the size of both arrays; the defaults above are written out for four lights
    // and have to grow with that constant.
    for (int i = 0; i < q.pointLightCount; ++i) {
        const auto& l = q.pointLights[static_cast<std::size_t>(i)];
        pos[i * 4 + 0] = l.position.x;
        pos[i * 4 + 1] = l.position.y;
        pos[i * 4 + 2] = l.position.z;
        pos[i * 4 + 3] = std::max(l.range, 1e-3f);
        col[i * 3 + 0] = l.color.r;
        col[i * 3 + 1] = l.color.g;
        col[i * 3 + 2] = l.color.b;
    }
    glUniform4fv(p.Uniform("uPointPos"), RenderQueue::kMaxPointLights, pos);
    glUniform3fv(p.Uniform("uPointColor"), RenderQueue::kMaxPointLights, col);
}

void GlRenderer::DrawMeshes(const RenderQueue& q, bool transparent) {
    const auto& lists = transparent ? q.transparent : q.opaque;
    std::size_t total = 0;
    for (auto& l : lists)
        total += l.size();
    if (total == 0) return;

    // One upload of every instance of the pass; each batch then points into it.
    const std::size_t stride = sizeof(RenderQueue::MeshInstance);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Counted in instances, not bytes. From a capacity of 100, a pass of 120 grows it to 200 and a
    // pass of 250 to 250.
    if (total > instanceCapacity_) instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
    // A fresh store each pass, so the driver need not wait for the previous draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * stride), nullptr,
                 GL_STREAM_DRAW);
    // Lists are packed back to back in batch order. The draw loop below advances `at` in the same
    // way, and the two must stay in step or a batch would read another's instances.
    std::size_t at = 0;
    for (auto& l : lists) {
        if (l.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * stride),
                        static_cast<GLsizeiptr>(l.size() * stride), l.data());
        at += l.size();
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are hidden by opaque ones but write no depth, so they do not cut
        // out what is drawn behind them later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    at = 0;
    Program* current = nullptr;
    for (int b = 0; b < RenderQueue::kBatchCount; ++b) {
        const auto& l = lists[static_cast<std::size_t>(b)];
        if (l.empty()) continue;
        Program& wanted = RenderQueue::BatchPointLit(b) ? meshPointLit_ : mesh_;
        if (&wanted != current) {
            SetMeshUniforms(wanted, q);
            current = &wanted;
        }
        // The instanced call has no argument for a starting instance, so the attribute pointers
        // are moved past the instances of the earlier batches instead.
        const std::size_t base = at * stride;
        using MI = RenderQueue::MeshInstance;
        for (GLuint r = 0; r < 3; ++r)
            glVertexAttribPointer(2 + r, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                  Offset(base + offsetof(MI, row) + r * 4 * sizeof(float)));
        // Rows of `normal` lie four floats apart, though only three of each are read.
        for (GLuint r = 0; r < 3; ++r)
            glVertexAttribPointer(5 + r, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                  Offset(base + offsetof(MI, normal) + r * 4 * sizeof(float)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              Offset(base + offsetof(MI, color)));
        glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              Offset(base + offsetof(MI, emission)));
        // Faces wind clockwise seen from outside; a mirroring placement turns that round.
        glFrontFace(RenderQueue::BatchMirrored(b) ? GL_CCW : GL_CW);
        const Batch& batch = batches_[static_cast<std::size_t>(b)];
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                                Offset(batch.firstIndex * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(l.size()));
        ++counters_.drawCalls;
        counters_.triangles += static_cast<int>(batch.indexCount / 3 * l.size());
        at += l.size();
    }
    // The sky, quad and debug passes do not set culling themselves, so it goes off here; depth
    // writes come back on because glClear obeys the depth mask.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawSky(const RenderQueue& q) {
    glUseProgram(sky_.id);
    const Matrix4x4 inv = q.viewProjection.inverse();
    glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, inv.m);
    glUniform3f(sky_.Uniform("uCamPos"), q.cameraPosition.x, q.cameraPosition.y, q.cameraPosition.z);
    SetColor3(sky_.Uniform("uTop"), q.skyTop);
    SetColor3(sky_.Uniform("uHorizon"), q.skyHorizon);
    SetColor3(sky_.Uniform("uBottom"), q.skyBottom);
    glUniform4f(sky_.Uniform("uGlow"), q.skyGlow.r, q.skyGlow.g, q.skyGlow.b, q.skyGlow.a);
    glUniform3f(sky_.Uniform("uSky"), q.skyRotation * Mathf::Deg2Rad, q.skyBlend, q.skyExposure);
    glUniform2f(sky_.Uniform("uGrid"), static_cast<float>(gl_shaders::kSkyColumns),
                static_cast<float>(gl_shaders::kSkyRows));
    // Rows lying wholly below the horizon band are the bottom colour throughout: the clear
    // colour already is that, so only the rows from the first one reaching higher are drawn.
    const float band = 0.05f + 0.95f * q.skyBlend;
    auto below = [&](int line) {
        const float y = static_cast<float>(line) / static_cast<float>(gl_shaders::kSkyRows) * 2.0f - 1.0f;
        for (int c = 0; c <= gl_shaders::kSkyColumns; ++c) {
            const float x = static_cast<float>(c) / static_cast<float>(gl_shaders::kSkyColumns) * 2.0f - 1.0f;
            const Vector3 far = inv.MultiplyPoint({x, y, 1.0f});
            if ((far - q.cameraPosition).normalized().y >= -band) return false;
        }
        return true;
    };
    // A row is dropped only when both its lines are below the band. Both ends are scanned because
    // a camera rolled over has the ground at the top of the screen.
    int firstRow = 0;
    while (firstRow < gl_shaders::kSkyRows && below(firstRow) && below(firstRow + 1))
        ++firstRow;
    int lastRow = gl_shaders::kSkyRows;  // one past the last row drawn
    while (lastRow > firstRow && below(lastRow) && below(lastRow - 1))
        --lastRow;
    if (lastRow <= firstRow) return;
    // The draw counts its vertices from 0, so the shader has to be told where the rows begin.
    glUniform1i(sky_.Uniform("uFirstRow"), firstRow);
    // Drawn first, over the whole of its rows, with no depth test: on the software rasteriser a
    // screen tile wholly covered by an opaque draw without depth test drops what was queued for
    // it before, so this is cheaper than testing the sky against the scene's depth afterwards.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, gl_shaders::kSkyColumns * (lastRow - firstRow) * 6);
    ++counters_.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawQuads(Program& program, const RenderQueue& q,
                           const std::vector<RenderQueue::QuadVertex>& quads, bool additive, bool lifted) {
    if (quads.size() < 4) return;
    // Four vertices in a row make a quad; up to three left over at the end are ignored.
    const std::size_t count = quads.size() / 4;
    EnsureQuadIndices(count);
    glUseProgram(program.id);
    SetSceneUniforms(program, q);
    glUniform1f(program.Uniform("uAdditive"), additive ? 1.0f : 0.0f);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const std::size_t bytes = count * 4 * sizeof(RenderQueue::QuadVertex);
    if (bytes > quadVboCapacity_) quadVboCapacity_ = std::max(bytes, quadVboCapacity_ * 2);
    // DrawQueue comes through here up to four times with the same buffer; a new store leaves the
    // earlier draws their data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Plain adding ignores alpha and gives the same sum in any order, while the other blend
    // depends on the order of the quads.
    if (additive)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (lifted) {
        // Blob shadows: pulled towards the camera a little so they never fight with the ground.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, Offset(0));
    ++counters_.drawCalls;
    counters_.triangles += static_cast<int>(count * 2);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawQueue(const RenderQueue& q) {
    if (!ready_) return;
    if (q.clearColorBuffer) {
        glClearColor(q.clearColor.r, q.clearColor.g, q.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Keeping the colour but clearing depth lets this queue draw over the earlier picture,
        // whatever its distances were.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The order matters. The sky writes no depth and has to lie under everything, opaque meshes
    // fill in the depth that later passes are tested against, and blob shadows come before the
    // transparent meshes, sprites and particles that blend over them.
    if (q.sky) DrawSky(q);
    DrawMeshes(q, false);
    DrawQuads(blob_, q, q.blobs, false, true);
    DrawMeshes(q, true);
    DrawQuads(sprite_, q, q.sprites, false, false);
    DrawQuads(particle_, q, q.particles, false, false);
    DrawQuads(particle_, q, q.additive, true, false);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::DrawDebugTriangles(const RenderQueue& q, const std::vector<Vector3>& tris) {
    if (!ready_ || tris.size() < 3) return;
    // Rounds down to whole triangles: 7 points give 6.
    const std::size_t n = tris.size() / 3 * 3;
    std::vector<Vector3> lines;
    lines.reserve(n * 2);
    for (std::size_t i = 0; i < n; i += 3)
        for (int e = 0; e < 3; ++e) {
            lines.push_back(tris[i + static_cast<std::size_t>(e)]);
            // The remainder closes the outline: edge 2 runs from corner 2 back to corner 0.
            lines.push_back(tris[i + static_cast<std::size_t>((e + 1) % 3)]);
        }
    glUseProgram(debug_.id);
    glUniformMatrix4fv(debug_.Uniform("uViewProj"), 1, GL_FALSE, q.viewProjection.m);
    glBindVertexArray(debugVao_);
    glBindBuffer(GL_ARRAY_BUFFER, debugVbo_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -8.0f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vector3)), tris.data(), GL_STREAM_DRAW);
    glUniform4f(debug_.Uniform("uColor"), 0.1f, 0.9f, 1.0f, 0.3f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
    // The offset applies to filled polygons only, so the lines have no use for it.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(Vector3)), lines.data(),
                 GL_STREAM_DRAW);
    glUniform4f(debug_.Uniform("uColor"), 0.0f, 0.3f, 0.4f, 0.9f);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    counters_.drawCalls += 2;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Uploads an image only when its version or size differs from what its slot holds, so pixels
// changed under the same version keep showing the old upload.
unsigned GlRenderer::TextureFor(const UiTexture* t) {
    // An image needs four bytes a pixel: 16 by 16 with fewer than 1024 bytes gets the white
    // texture, as GL would otherwise read past its end.
    if (!t || t->id == 0 || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
        return whiteTexture_;
    UiTextureSlot& slot = uiTextures_[t->id];
    if (!slot.texture) glGenTextures(1, &slot.texture);
    if (slot.version != t->version || slot.width != t->width || slot.height != t->height ||
        slot.texture == 0) {
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->rgba.data());
        // GL's default minifying filter expects mipmaps, and only one level is uploaded.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        slot.version = t->version;
        slot.width = t->width;
        slot.height = t->height;
    }
    return slot.texture;
}

void GlRenderer::DrawUi(const UiDrawList& list) {
    if (!ready_ || list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    // An index past the vertices would make the driver read beyond the buffer: refuse the list.
    const std::uint32_t highest = *std::max_element(list.indices.begin(), list.indices.end());
    // With 100 vertices the highest usable index is 99. uiRefused_ limits the log to one line for
    // a run of refused lists, and an accepted list rearms it.
    if (highest >= list.vertices.size()) {
        if (!uiRefused_) Log::Error("renderer: the UI draw list indexes past its vertices; not drawn");
        uiRefused_ = true;
        return;
    }
    uiRefused_ = false;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const std::size_t vbytes = list.vertices.size() * sizeof(UiDrawList::Vertex);
    if (vbytes > uiVboCapacity_) uiVboCapacity_ = std::max(vbytes, uiVboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const std::size_t ibytes = list.indices.size() * sizeof(std::uint32_t);
    if (ibytes > uiIboCapacity_) uiIboCapacity_ = std::max(ibytes, uiIboCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());

    glUseProgram(ui_.id);
    glUniform2f(ui_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(ui_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // No texture is named 0, so the first command drawn binds its own.
    unsigned bound = 0;
    for (const UiDrawList::Command& c : list.commands) {
        // A command whose range runs past the indices is skipped alone, and the rest are still
        // drawn.
        if (c.indexCount == 0 || static_cast<std::size_t>(c.firstIndex) + c.indexCount > list.indices.size())
            continue;
        const UiTexture* tex = nullptr;
        // Without a match `tex` stays null and the command gets the white texture; among equal ids
        // the last one wins.
        for (const UiTexture* t : list.textures)
            if (t && t->id == c.textureId) tex = t;
        const unsigned id = TextureFor(tex);
        if (id != bound) {
            glBindTexture(GL_TEXTURE_2D, id);
            bound = id;
        }
        if (c.clip) {
            // Scissor boxes count from the bottom-left; the UI's rectangles from the top-left.
            glEnable(GL_SCISSOR_TEST);
            // Edges round outwards so that partly covered pixels stay in. On a screen 600 high, y
            // 10.5 and height 20 give top 10 and h 21, and the box starts at 600 - 31 = 569.
            const int x = static_cast<int>(std::floor(c.clipRect.x));
            const int w = std::max(0, static_cast<int>(std::ceil(c.clipRect.x + c.clipRect.width)) - x);
            const int top = static_cast<int>(std::floor(c.clipRect.y));
            const int h = std::max(0, static_cast<int>(std::ceil(c.clipRect.y + c.clipRect.height)) - top);
            glScissor(x, height_ - (top + h), w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(c.firstIndex * sizeof(std::uint32_t)));
        ++counters_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Returns the frame with its top row first, at the size BeginFrame kept. When the read fails,
// `rgba` is untouched but the width and height are already set.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready_) return false;
    width = width_;
    height = height_;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // An error still pending from an earlier GL call fails the read as well.
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first: at height 3, output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    // Blending changes the stored alpha too, so it is replaced with full opacity.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

void GlRenderer::Finish() {
    glFinish();
}

}  // namespace pb
