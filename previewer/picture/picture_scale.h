#pragma once
// Pictures made smaller for thumbnails: each pixel of the result the average
// of the area of the original it covers, transparency weighted, so thin
// lines fade rather than vanish and no dark fringe grows around what is
// see-through.

#include "picture.h"

namespace pelorinpr {

// `picture` scaled by one factor on both sides until neither is longer than
// `longestSide` (at least one pixel each); unchanged when it fits already.
Picture ScaledToFit(const Picture& picture, int longestSide);

}  // namespace pelorinpr
