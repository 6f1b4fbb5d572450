/*
 * Passes on High()'s result unchanged, so Reach() also gives 2.
 */
#include "high/High.h"

int Reach() { return High(); }
