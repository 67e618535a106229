/*
 * Draws the outline around the highlighted voxel and keeps the models of highlight views up to
 * date. LateUpdate gives each view a VoxelModelRenderer and passes on its model and colour. Draw
 * builds the shader and a unit cube on first use, then records one draw call per overlay pass
 * while a highlight is visible. The GL names live in shared cells, so recorded commands can use
 * them after this component is gone.
 */
#include "platform/render/HighlightRenderer.h"

#include <epoxy/gl.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/ModelHighlightView.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {

// vLocal runs from 0 to uSize on each axis, which lets the fragment shader measure how far a point
// is from the box's borders.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uOffset;
uniform vec3 uSize;
out vec3 vLocal;
void main() {
  vLocal = aCorner * uSize;
  gl_Position = uViewProjection * vec4(vLocal + uOffset, 1.0);
}
)";

// Only the band along the box's edges is drawn: on a face one axis sits at its border, and a
// point is on an edge when a second one does too. The band's width is in screen pixels (the
// distance to the edge over how much of it one pixel spans), so a line up close is as thin as
// one far away.
const char* kFragment = R"(#version 330 core
precision mediump float;
in vec3 vLocal;
uniform vec3 uSize;
uniform vec4 uColour;
uniform float uWidth;
out vec4 fragColor;
void main() {
  vec3 d = min(vLocal, uSize - vLocal);
  float lo = min(d.x, min(d.y, d.z));
  float hi = max(d.x, max(d.y, d.z));
  float mid = d.x + d.y + d.z - lo - hi;
  if (mid > uWidth * fwidth(mid)) discard;
  fragColor = uColour;
}
)";

}  // namespace

HighlightRenderer::~HighlightRenderer() {
  if (Renderer* renderer = RendererOf(*this)) {
    renderer->RemoveDrawer(this);
    // Captures the two name cells instead of this, because the command may run after the
    // destructor has finished.
    renderer->Gpu().Release([vertexArray = _vertexArray, buffer = _buffer] {
      if (vertexArray->Id) glDeleteVertexArrays(1, &vertexArray->Id);
      if (buffer->Id) glDeleteBuffers(1, &buffer->Id);
    });
  }
}

void HighlightRenderer::OnEnable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->AddDrawer(this);
}

void HighlightRenderer::OnDisable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->RemoveDrawer(this);
}

void HighlightRenderer::LateUpdate() {
  // Rebuilt on each update, so views that are gone drop out. A leftover entry could otherwise
  // match a new view created at the same address.
  std::unordered_map<const ModelHighlightView*, Seen> current;
  for (ModelHighlightView* view : GetScene().FindObjectsOfType<ModelHighlightView>(true)) {
    VoxelModelRenderer* model = view->GetGameObject().GetComponent<VoxelModelRenderer>();
    if (!model) model = &view->GetGameObject().AddComponent<VoxelModelRenderer>();
    Seen& seen = current[view] = _models.count(view) ? _models[view] : Seen{};
    // A change is detected by the address and number of the cells, not their contents, which
    // avoids comparing or setting the whole model on each update.
    const Seen now{view->Model.Cells.data(), view->Model.Cells.size()};
    if (seen.Cells != now.Cells || seen.Count != now.Count) {
      model->SetModel(view->Model);
      seen = now;
    }
    // Set on every update, because the colour can change while the model stays the same.
    model->Tint = view->HighlightColor;
  }
  _models = std::move(current);
}

void HighlightRenderer::Draw(const FrameView& view, ScenePass pass) {
  if (pass != ScenePass::Overlay) return;
  VoxelWorld* world = World;
  Renderer* renderer = RendererOf(*this);
  if (!world || !world->CurrentVoxelHighlight().Visible || !renderer) return;
  GpuCommands& gpu = renderer->Gpu();
  if (!_tried) {
    // Set before building, so a failure is logged once and not tried again on every frame; _built
    // then stays false and the check below ends each later call.
    _tried = true;
    std::string error;
    _program = std::make_unique<GlProgram>(gpu);
    // This branch is reached only when the build runs at once. With a render thread Build returns
    // true and logs a failure itself.
    if (!_program->Build(kVertex, kFragment, error, "highlight shader")) {
      Log::Error("Cannot build the highlight shader: " + error);
      return;
    }
    // The 36 corners of a unit cube's triangles.
    static const float faces[6][4][3] = {
        {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}},
    };
    std::vector<float> corners;
    // Splits each face into the triangles 0 1 2 and 0 2 3, which share a diagonal: 6 faces of 6
    // corners make 36, or 108 floats.
    for (const auto& face : faces)
      for (int i : {0, 1, 2, 0, 2, 3}) corners.insert(corners.end(), face[i], face[i] + 3);
    // Kept commands run before the frame's draws, so the cube exists for the draw recorded below
    // in this same call. The vertex array remembers the buffer and its layout, so drawing only has
    // to bind the vertex array.
    gpu.Keep([vertexArray = _vertexArray, buffer = _buffer, corners = std::move(corners)] {
      glGenVertexArrays(1, &vertexArray->Id);
      glGenBuffers(1, &buffer->Id);
      glBindVertexArray(vertexArray->Id);
      glBindBuffer(GL_ARRAY_BUFFER, buffer->Id);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
      glBindVertexArray(0);
    });
    _built = true;
  }
  if (!_built) return;
  const VoxelHighlight& highlight = world->CurrentVoxelHighlight();
  // A hair larger than the cell, so the outline wins against the block's own faces.
  constexpr float grow = 0.004f;
  // Moves the low corner out by grow, and size adds it twice to reach past the far side as well: a
  // cell at 5 is outlined from 4.996 to 6.004.
  const Vector3 corner = FloatingOrigin::WorldToScene(
      Vector3d{highlight.Cell.x - grow, highlight.Cell.y - grow, highlight.Cell.z - grow});
  const float size = 1.0f + 2.0f * grow;
  // Relative to the camera, as RelativeViewProjection expects.
  const Vector3 offset = corner - view.CameraPosition;
  // Everything is captured by value, since the highlight and the view may have changed by the time
  // this runs.
  gpu.Run([program = _program->Linked(), vertexArray = _vertexArray, viewProjection = view.RelativeViewProjection,
           offset, size, c = highlight.HighlightColor, width = OutlinePixels(highlight.EdgeWidth)] {
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(program->Uniform("uOffset"), offset.x, offset.y, offset.z);
    glUniform3f(program->Uniform("uSize"), size, size, size);
    glUniform4f(program->Uniform("uColour"), c.r, c.g, c.b, c.a);
    // In pixels: at distances 0, 0.01 and 0.5 from the borders mid is 0.01, so with fwidth 0.005
    // and a width of 3 the limit is 0.015 and the point is drawn.
    glUniform1f(program->Uniform("uWidth"), width);
    // Faces turned away from the camera are drawn too, so the outline does not depend on the
    // winding of the corners or on which side the camera is.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vertexArray->Id);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glBindVertexArray(0);
  });
}

}  // namespace Stonemere
