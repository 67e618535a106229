// The test framework and the standard headers, parsed once for the test binary.
#pragma once
#include "Precompiled.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
