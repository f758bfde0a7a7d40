#pragma once

// Opens libresample converters by duplicating a pristine converter of the same factor kept for
// the process. resample_open computes a large filter table (most of the cost of preparing an
// instance); resample_dup copies it instead. A duplicate of a converter that has never processed
// anything is exactly what resample_open would have returned. Not for the audio thread: it locks.
namespace ConverterPrototypes
{
// A new high-quality converter for `factor`, to be closed with resample_close; null when the
// library refuses the factor.
void* open(double factor);
} // namespace ConverterPrototypes
