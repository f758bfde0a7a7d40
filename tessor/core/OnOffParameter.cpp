/*
 * Reports a boolean parameter as exactly 0 or 1, never a host's raw value.
 */
#include "OnOffParameter.h"

float OnOffParameter::getValue() const
{
    return get() ? 1.0f : 0.0f;
}
