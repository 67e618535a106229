#pragma once
#include "input/Keys.h"
