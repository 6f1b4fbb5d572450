/*
 * Declares Low(), which takes no input and needs no setup.
 */
#pragma once
int Low();
