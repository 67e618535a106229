/*
 * Times rotating a vector by a fixed quaternion, each result feeding the next rotation so the
 * iterations stay dependent.
 */
#include <benchmark/benchmark.h>

#include "platform/math/Quaternion.h"

using namespace Stonemere;

static void BM_QuaternionRotateVector(benchmark::State& state) {
  const Quaternion q = Quaternion::Euler(30.0f, 45.0f, 10.0f);
  Vector3 v{1.0f, 2.0f, 3.0f};
  for (auto _ : state) {
    v = q * v;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_QuaternionRotateVector);
