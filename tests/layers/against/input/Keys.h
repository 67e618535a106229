#pragma once
#include "player/Body.h"
