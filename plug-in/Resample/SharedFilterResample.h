#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* libresample's converter with its filter table shared. resample_open computes the same
   table for every converter of a quality (it depends on the quality alone: 2 x 278 KB and
   most of the cost of opening one), and the converter only reads it. A converter opened
   here points at one table per quality, made once and freed when the module is unloaded; its output
   is that of resample_open's bit for bit. Close it with resample_close_shared only. */
void *resample_open_shared(int highQuality, double minFactor, double maxFactor);
void resample_close_shared(void *handle);

#ifdef __cplusplus
}
#endif
