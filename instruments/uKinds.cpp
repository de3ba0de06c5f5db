#include "instruments/uKinds.h"

// Each kind under instruments/kinds/<kind>/ adds its registration call here.
void RegisterAllKinds() {}
