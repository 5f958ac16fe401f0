// Stand-in declarations (user interface services).
#pragma once
#include "wintypes.h"
