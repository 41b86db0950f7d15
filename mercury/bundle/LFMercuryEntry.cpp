/*
 * Names LFMercuryController as the principal class to the plug-in entry macro.
 */
#include "LFMercuryController.h"
#include "trv/TRVPlugInEntry.h"

TRV_PLUGIN_PRINCIPAL_CLASS(LFMercuryController)
