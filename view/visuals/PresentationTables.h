#pragma once

// Builds the presentation's process-wide type tables in their start-up
// order: the 7 ball types, the 32 item types, then the 64 sound-effect and
// the 64 particle-effect types, whose construction gives them the effect
// ids 0 to 63 and 64 to 127. Each table is a function-local static, so they
// go in the reverse order at exit. The application calls this before any
// other effect type is made; a table not built by then is built on its
// first use.
void BuildPresentationTables();
