#pragma once
#include "../platform/engine/Clock.h"
#include "nlohmann/json.hpp"
#include "services/Store.h"
