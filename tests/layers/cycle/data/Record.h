#pragma once
#include "platform/math/Vector.h"
#include "ui/Screen.h"
