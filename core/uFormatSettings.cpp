/*
 * Defines the single process-wide instance, which starts with the header's defaults.
 */
#include "core/uFormatSettings.h"

TFormatSettings FormatSettings;
