#include "CriticalSectionITV.h"
