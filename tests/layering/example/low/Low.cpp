/*
 * Supplies the constant 1 that High() builds its result on.
 */
#include "low/Low.h"

int Low() { return 1; }
