#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Curve.h"

namespace Stonemere {
namespace {

TEST(Curve, BatchGivesTheSameValuesAsSingleEvaluations) {
  const std::vector<Curve> curves = {
      Curve{},
      Curve({{0.5f, 3.0f}}),
      Curve({{0.0f, 0.0f}, {1.0f, 1.0f}}),
      // Unsorted keys, two keys at the same time and steep segments.
      Curve({{0.8f, 44.0f}, {0.3f, -20.0f}, {0.44f, 9.0f}, {0.4f, -4.0f}, {0.5f, 18.0f}, {0.5f, 30.0f},
             {0.65f, 32.0f}, {0.46f, 14.0f}}),
      Curve({{-2.0f, 5.0f}, {-2.0f, 6.0f}, {7.0f, -1.0f}}),
  };
  // Far outside, exactly on keys, just beside them and across the range; 301 is not a multiple
  // of the vector width or of the batch's block.
  std::vector<float> ts = {-1e30f, -3.0f, -2.0f, 0.0f, 0.3f, 0.4f, 0.44f, 0.46f, 0.5f, 0.65f, 0.8f, 1.0f, 7.0f, 1e30f,
                           std::nextafter(0.5f, 0.0f), std::nextafter(0.5f, 1.0f), std::nextafter(0.3f, 1.0f)};
  while (ts.size() < 301) ts.push_back(-0.2f + float(ts.size()) * 0.0047f);
  std::vector<float> out(ts.size());
  for (const Curve& curve : curves) {
    curve.EvaluateBatch(ts.data(), out.data(), int(ts.size()));
    for (std::size_t i = 0; i < ts.size(); ++i)
      ASSERT_EQ(out[i], curve.Evaluate(ts[i])) << "keys " << curve.Keys().size() << " at " << ts[i];
  }
}

}  // namespace
}  // namespace Stonemere
