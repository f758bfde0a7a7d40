#include "Filter.h"

namespace Dsp
{
Filter::~Filter() = default;
} // namespace Dsp
