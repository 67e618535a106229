#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/ContentFolder.h"
#include "platform/render/BlockTextureAtlas.h"
#include "platform/render/BlockVisualTable.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/ChunkPassages.h"
#include "platform/voxel/BlockTypeList.h"

using namespace Stonemere;

namespace {

// The game's block types and how they look.
struct ContentFixture {
  BlockTypeList Types;
  BlockTextureAtlas Atlas;
  BlockVisualTable Visuals;

  ContentFixture() {
    std::string error;
    Types.LoadFile(ContentFolder::File("blocks.json"), error);
    Atlas.LoadFile(ContentFolder::File("textures.json"), error);
    Visuals = BlockVisualTable::Build(Types, Atlas, {150, 205, 255, 110});
  }
};

// A 3 × 3 × 3 block of chunks of rolling terrain whose surface runs through the middle
// chunk: grass over dirt over stone with ore, tufts and flowers, a pond and a tree.
struct TerrainFixture : ContentFixture {
  std::vector<std::unique_ptr<Chunk>> Chunks;
  std::array<const Chunk*, 27> Around{};

  TerrainFixture() {
    const int grass = Types.Find("Grass"), dirt = Types.Find("Dirt"), stone = Types.Find("Stone");
    const int water = Types.Find("Water"), tuft = Types.Find("Tall Grass"), coal = Types.Find("Coal Ore");
    const int flower = Types.Find("Red Flower"), log = Types.Find("Log"), leaves = Types.Find("Leaves");
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          auto chunk = std::make_unique<Chunk>(Vector3Int{dx, dy, dz});
          for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
              const int wx = dx * 16 + x, wz = dz * 16 + z;
              const int h = int(std::floor(8.0 + 3.0 * std::sin(wx * 0.21) * std::cos(wz * 0.17) + 1.5 * std::sin((wx + wz) * 0.4)));
              for (int y = 0; y < 16; ++y) {
                const int wy = dy * 16 + y;
                int type = 0;
                if (wy < h - 3) type = ((wx * 7 + wy * 13 + wz * 5) % 37 == 0) ? coal : stone;
                else if (wy < h) type = dirt;
                else if (wy == h) type = h <= 6 ? dirt : grass;
                else if (wy <= 6) type = water;
                else if (wy == h + 1 && ((wx * 31 + wz * 17) & 15) == 0) type = tuft;
                else if (wy == h + 1 && ((wx * 13 + wz * 29) & 31) == 1) type = flower;
                if (type > 0) {
                  Voxel& v = chunk->At(x, y, z);
                  v.Type = std::uint16_t(type);
                  v.WaterLevel = type == water ? 15 : 0;
                }
              }
            }
          Chunks.push_back(std::move(chunk));
          Around[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))] = Chunks.back().get();
        }
    Chunk& centre = *Chunks[13];
    for (int y = 10; y < 14; ++y) centre.At(4, y, 4).Type = std::uint16_t(log);
    for (int y = 12; y < 16; ++y)
      for (int z = 2; z < 7; ++z)
        for (int x = 2; x < 7; ++x)
          if (centre.At(x, y, z).IsEmpty()) centre.At(x, y, z).Type = std::uint16_t(leaves);
  }
};

// The terrain with the middle chunk's neighbourhood gathered, and a mesher for it.
struct GatheredTerrain : TerrainFixture {
  ChunkNeighbourhood Input;
  ChunkMesher Mesher;
  ChunkMesh Mesh;

  GatheredTerrain() { Input.Gather(Around); }
};

// A 64 × 64 × 64 region of chunks (4 × 4 × 4, with a ring of neighbours around) of the field
// h = 20 + floor(8 sin(x / 7) cos(z / 9) + 4 sin((x + z) / 5)): grass on top, three layers of
// dirt, stone below. Every chunk's neighbourhood is gathered up front.
struct SineFieldFixture : ContentFixture {
  static constexpr int Chunks = 4;
  std::vector<ChunkNeighbourhood> Inputs;

  SineFieldFixture() {
    const int grass = Types.Find("Grass"), dirt = Types.Find("Dirt"), stone = Types.Find("Stone");
    constexpr int span = Chunks + 2;  // chunks -1 .. Chunks along each axis
    std::vector<std::unique_ptr<Chunk>> chunks;
    for (int cy = -1; cy <= Chunks; ++cy)
      for (int cz = -1; cz <= Chunks; ++cz)
        for (int cx = -1; cx <= Chunks; ++cx) {
          auto chunk = std::make_unique<Chunk>(Vector3Int{cx, cy, cz});
          for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
              const int wx = cx * 16 + x, wz = cz * 16 + z;
              const int h = 20 + int(std::floor(8.0 * std::sin(wx / 7.0) * std::cos(wz / 9.0) + 4.0 * std::sin((wx + wz) / 5.0)));
              for (int y = 0; y < 16; ++y) {
                const int wy = cy * 16 + y;
                const int type = wy > h ? 0 : wy == h ? grass : wy >= h - 3 ? dirt : stone;
                if (type > 0) chunk->At(x, y, z).Type = std::uint16_t(type);
              }
            }
          chunks.push_back(std::move(chunk));
        }
    auto at = [&](int cx, int cy, int cz) { return chunks[std::size_t(((cy + 1) * span + (cz + 1)) * span + (cx + 1))].get(); };
    Inputs.resize(std::size_t(Chunks * Chunks * Chunks));
    std::size_t i = 0;
    for (int cy = 0; cy < Chunks; ++cy)
      for (int cz = 0; cz < Chunks; ++cz)
        for (int cx = 0; cx < Chunks; ++cx) {
          std::array<const Chunk*, 27> around{};
          for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
              for (int dx = -1; dx <= 1; ++dx)
                around[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))] = at(cx + dx, cy + dy, cz + dz);
          Inputs[i++].Gather(around);
        }
  }
};

// Quads, the share of voxel faces merged into other faces' quads, and the bytes a quad takes.
void CountQuads(benchmark::State& state, const std::vector<const ChunkMesh*>& meshes) {
  double quads = 0, faces = 0;
  for (const ChunkMesh* mesh : meshes)
    for (const auto& pass : mesh->Passes)
      for (const ChunkQuad& quad : pass) {
        quads += 1;
        faces += quad.Cells();
      }
  state.counters["quads"] = quads;
  state.counters["faces_merged_percent"] = faces > 0 ? 100.0 * (faces - quads) / faces : 0.0;
  state.counters["bytes_per_quad"] = double(sizeof(ChunkQuad));
}

}  // namespace

// Everything a chunk costs the renderer before upload: copying it with its neighbour shell
// and meshing it (culling, occlusion, tints, texture layers, passes).
static void BM_MeshTerrainChunk(benchmark::State& state) {
  TerrainFixture fixture;
  ChunkNeighbourhood input;
  ChunkMesher mesher;
  ChunkMesh mesh;
  for (auto _ : state) {
    input.Gather(fixture.Around);
    mesher.Mesh(input, fixture.Visuals, mesh);
    benchmark::DoNotOptimize(mesh.Passes[0].data());
  }
  CountQuads(state, {&mesh});
  state.counters["ns_per_voxel"] = benchmark::Counter(double(state.iterations()) * 4096.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeshTerrainChunk)->Unit(benchmark::kMicrosecond);

// The worker's part alone.
static void BM_MeshTerrainChunkMeshOnly(benchmark::State& state) {
  GatheredTerrain terrain;
  for (auto _ : state) {
    terrain.Mesher.Mesh(terrain.Input, terrain.Visuals, terrain.Mesh);
    benchmark::DoNotOptimize(terrain.Mesh.Passes[0].data());
  }
  state.counters["quads"] = double(terrain.Mesh.QuadCount());
}
BENCHMARK(BM_MeshTerrainChunkMeshOnly)->Unit(benchmark::kMicrosecond);

// What the worker adds for the chunk walk: which sides of the chunk a view can pass between.
static void BM_ChunkPassagesTerrainChunk(benchmark::State& state) {
  GatheredTerrain terrain;
  for (auto _ : state) benchmark::DoNotOptimize(ChunkPassages::Find(terrain.Input, terrain.Visuals));
}
BENCHMARK(BM_ChunkPassagesTerrainChunk)->Unit(benchmark::kMicrosecond);

// The same as the mesh worker finds them: from the rows of opaque cells the mesher built.
static void BM_ChunkPassagesFromMesherRows(benchmark::State& state) {
  GatheredTerrain terrain;
  terrain.Mesher.Mesh(terrain.Input, terrain.Visuals, terrain.Mesh);
  for (auto _ : state) benchmark::DoNotOptimize(ChunkPassages::Find(terrain.Mesher));
}
BENCHMARK(BM_ChunkPassagesFromMesherRows)->Unit(benchmark::kMicrosecond);

// A far chunk's coarse mesh: the copy, 2 × 2 × 2 (or 4 × 4 × 4) blocks, and meshing that.
static void BM_MeshTerrainChunkCoarse(benchmark::State& state) {
  TerrainFixture fixture;
  ChunkNeighbourhood input;
  ChunkMesher mesher;
  ChunkMesh mesh;
  for (auto _ : state) {
    input.Gather(fixture.Around);
    input.Coarsen(fixture.Visuals, int(state.range(0)));
    mesher.Mesh(input, fixture.Visuals, mesh);
    benchmark::DoNotOptimize(mesh.Passes[0].data());
  }
  state.counters["quads"] = double(mesh.QuadCount());
}
BENCHMARK(BM_MeshTerrainChunkCoarse)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Meshing alone, over the 64 chunks of the sine field (most of the upper ones empty).
static void BM_MeshSineField64(benchmark::State& state) {
  SineFieldFixture fixture;
  ChunkMesher mesher;
  std::vector<ChunkMesh> meshes(fixture.Inputs.size());
  for (auto _ : state)
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      mesher.Mesh(fixture.Inputs[i], fixture.Visuals, meshes[i]);
      benchmark::DoNotOptimize(meshes[i].Passes[0].data());
    }
  std::vector<const ChunkMesh*> all;
  for (const ChunkMesh& mesh : meshes) all.push_back(&mesh);
  CountQuads(state, all);
  state.counters["ns_per_voxel"] = benchmark::Counter(double(state.iterations()) * 64.0 * 64.0 * 64.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeshSineField64)->Unit(benchmark::kMicrosecond);
