#include "StringNomFitx.h"
