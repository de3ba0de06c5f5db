#pragma once

// Registers every instrument kind's property page with EELXControls (one per
// row of the kind table) and binds EditListingHook, through which an
// instrument finds its kind's page. Runs once at start-up, before the first
// BuildAll. GUI thread only.
void RegisterAllPages();
