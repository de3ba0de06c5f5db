#include "instruments/uKinds.h"

#include "instruments/kinds/timechart/uLXTimeChart.h"

// Each kind under instruments/kinds/<kind>/ adds its registration call here.
void RegisterAllKinds() { TLXTimeChart::Register(); }
