#pragma once

namespace platform {

// Mesa's software rasterizer starts one thread per processor. Past a few of
// them a frame at 800 x 600 comes no sooner, yet every thread adds work of
// its own to each frame: with fifteen the processor time of a frame is
// about twice that of four. The game asks for four threads per 800 x 600
// pixels of its first window, where that is fewer than the processors it
// may run on, unless LP_NUM_THREADS already says how many. The count is
// read when the driver makes its screen, so this comes before the first
// window; drivers other than Mesa's software ones ignore it.
void ChooseRasterizerThreads(int width, int height);

// The threads for a window of that size on that many processors: 0 where
// Mesa's own count, one per processor, is no more than that.
int RasterizerThreadsFor(int width, int height, int processors);

} // namespace platform
