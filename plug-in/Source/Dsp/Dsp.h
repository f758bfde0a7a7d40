#pragma once

// The filter classes the signal path uses.
#include "ButterworthLowPass.h"
#include "DirectFormII.h"
#include "SmoothedFilterDesign.h"
