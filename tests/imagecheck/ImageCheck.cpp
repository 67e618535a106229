// Usage: stonemere-imagecheck FILE.png [MIN_COLOURS]
// Exits 0 when the picture exists and is not blank: it must hold at least MIN_COLOURS
// distinct colours (default 16) and no single colour may cover 98% of it.
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "stb_image.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE.png [MIN_COLOURS]\n", argv[0]);
    return 2;
  }
  const int minColours = argc > 2 ? std::atoi(argv[2]) : 16;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 3);
  if (!pixels) {
    std::fprintf(stderr, "%s: cannot read the picture (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::unordered_map<unsigned, long> counts;
  for (long i = 0; i < long(w) * h; ++i) {
    const unsigned char* p = pixels + i * 3;
    ++counts[(unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]];
  }
  stbi_image_free(pixels);
  long most = 0;
  for (auto& [colour, count] : counts) most = count > most ? count : most;
  const double share = double(most) / (double(w) * h);
  std::printf("%s: %dx%d, %zu colours, commonest covers %.1f%%\n", argv[1], w, h, counts.size(), share * 100.0);
  if (int(counts.size()) < minColours || share > 0.98) {
    std::fprintf(stderr, "%s: the picture is blank\n", argv[1]);
    return 1;
  }
  return 0;
}
