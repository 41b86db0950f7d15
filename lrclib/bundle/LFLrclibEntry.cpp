/*
 * Makes LFLrclibController the class this plug-in is entered through.
 */
#include "LFLrclibController.h"
#include "trv/TRVPlugInEntry.h"

TRV_PLUGIN_PRINCIPAL_CLASS(LFLrclibController)
