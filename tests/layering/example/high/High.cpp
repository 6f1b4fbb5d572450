/*
 * Returns one more than Low(), so High() gives 2.
 */
#include "high/High.h"
#include "low/Low.h"

int High() { return Low() + 1; }
