#pragma once

// The route window's panels beside the 直曲表, one file each: the stake
// table (逐桩坐标: stretch, intervals, 整桩号 or 整桩距, side-stake offsets,
// extra chainages, then the exports), 正算 (chainage and offset to
// coordinates, a line each) and 反算 (coordinates to chainage and offset,
// typed or from a point file). Each works on the route the window shows
// last; a box that cannot be read says which box and why, in Chinese.

#include "forward_panel.h"
#include "result_panel.h"
#include "reverse_panel.h"
#include "stake_panel.h"
