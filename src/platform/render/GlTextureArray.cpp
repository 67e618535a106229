/*
 * Copies the block atlas into a GL texture array and binds it for drawing. The texture's name sits
 * in a shared cell that is filled when the upload command runs, so Bind can be recorded before the
 * name exists, as long as the upload runs first.
 */
#include "platform/render/GlTextureArray.h"

#include <epoxy/gl.h>

#include "platform/render/BlockTextureAtlas.h"

namespace Stonemere {

GlTextureArray::~GlTextureArray() {
  _gpu.Release([texture = _texture] {
    if (texture->Id) glDeleteTextures(1, &texture->Id);
  });
}

void GlTextureArray::Upload(std::shared_ptr<const BlockTextureAtlas> atlas) {
  // The command shares ownership of the atlas, so the pixels stay alive until they have been
  // copied.
  _gpu.Keep([texture = _texture, atlas = std::move(atlas)] {
    // A repeated upload keeps the name and replaces the storage.
    if (!texture->Id) glGenTextures(1, &texture->Id);
    constexpr int size = BlockTextureAtlas::TileSize;
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture->Id);
    // The null pointer only reserves room for the layers; the loop fills them one by one.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, atlas->LayerCount(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int layer = 0; layer < atlas->LayerCount(); ++layer)
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, atlas->Pixels(layer));
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Limits the chain to levels 0 to 4, and comes before glGenerateMipmap because that call stops
    // at this level.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 4);
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  });
}

void GlTextureArray::Bind(int unit) const {
  _gpu.Run([texture = _texture, unit] {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture->Id);
  });
}

}  // namespace Stonemere
