// The bundle's entry point: the host makes the controller through it.
#include "TFVistaController.h"
#include "trv/TRVPlugInEntry.h"

TRV_PLUGIN_PRINCIPAL_CLASS(TFVistaController)
