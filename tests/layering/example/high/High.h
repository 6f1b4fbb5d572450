/*
 * Declares High(), letting callers use it without including low/Low.h.
 */
#pragma once
int High();
