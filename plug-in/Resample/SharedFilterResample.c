/* Compiled instead of libresample's resample.c, which it includes: the converter's state
   type is private to that file, and the converters opened here differ from its own only in
   where their filter table lives. */
#include "resample.c"
#include "SharedFilterResample.h"

#include <pthread.h>

static void *tableOwners[2];
static pthread_once_t tablesMade[2] = { PTHREAD_ONCE_INIT, PTHREAD_ONCE_INIT };

static void makeLowQualityTable(void) { tableOwners[0] = resample_open(0, 1.0, 1.0); }
static void makeHighQualityTable(void) { tableOwners[1] = resample_open(1, 1.0, 1.0); }

/* When the module is unloaded, or the process ends: no converter is left by then. */
__attribute__((destructor)) static void freeTables(void)
{
   int quality;
   for (quality = 0; quality < 2; quality++)
      if (tableOwners[quality] != 0)
         resample_close(tableOwners[quality]);
}

void *resample_open_shared(int highQuality, double minFactor, double maxFactor)
{
   const int quality = highQuality ? 1 : 0;
   const rsdata *owner;
   rsdata *hp;

   if (minFactor <= 0.0 || maxFactor <= 0.0 || maxFactor < minFactor)
      return 0;
   pthread_once(&tablesMade[quality], quality ? makeHighQualityTable : makeLowQualityTable);
   owner = (const rsdata *)tableOwners[quality];
   if (owner == 0)
      return 0;

   hp = (rsdata *)malloc(sizeof(rsdata));
   if (hp == 0)
      return 0;

   /* What resample_open sets, with the table taken from the owner instead of computed. */
   hp->minFactor = minFactor;
   hp->maxFactor = maxFactor;
   hp->Nmult = owner->Nmult;
   hp->LpScl = owner->LpScl;
   hp->Nwing = owner->Nwing;
   hp->Imp = owner->Imp;
   hp->ImpD = owner->ImpD;

   {
      const UWORD Xoff_min = ((hp->Nmult+1)/2.0) * MAX(1.0, 1.0/minFactor) + 10;
      const UWORD Xoff_max = ((hp->Nmult+1)/2.0) * MAX(1.0, 1.0/maxFactor) + 10;
      int i;
      hp->Xoff = MAX(Xoff_min, Xoff_max);
      hp->XSize = MAX(2*hp->Xoff+10, 4096);
      hp->X = (float *)malloc((hp->XSize + hp->Xoff) * sizeof(float));
      hp->Xp = hp->Xoff;
      hp->Xread = hp->Xoff;
      for (i = 0; i < hp->Xoff; i++)
         hp->X[i] = 0;
   }
   hp->YSize = (int)(((double)hp->XSize)*maxFactor+2.0);
   hp->Y = (float *)malloc(hp->YSize * sizeof(float));
   hp->Yp = 0;
   hp->Time = (double)hp->Xoff;
   return (void *)hp;
}

void resample_close_shared(void *handle)
{
   rsdata *hp = (rsdata *)handle;
   free(hp->X);
   free(hp->Y);
   free(hp);
}
