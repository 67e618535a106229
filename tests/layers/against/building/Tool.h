#pragma once
#include "ui/Slot.h"
