// Stand-in declarations (core services).
#pragma once
#include "wintypes.h"
