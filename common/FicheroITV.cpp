#include "FicheroITV.h"
