#pragma once
#include "world/Terrain.h"
