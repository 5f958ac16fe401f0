#include "FitxUtils.h"
