#include "DString.h"
