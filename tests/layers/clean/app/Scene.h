#pragma once
#include "data/Record.h"
#include "platform/engine/Clock.h"
#include <vector>
