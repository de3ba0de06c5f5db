#pragma once

// Registers every instrument kind's property page with EELXControls. Runs
// once at start-up, before the first BuildAll. GUI thread only.
void RegisterAllPages();
