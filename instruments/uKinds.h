#pragma once

// Registers every instrument kind (its factory, section and schema) with the
// kinds table. Explicit, since a static library drops self-registering
// objects nobody refers to.
void RegisterAllKinds();
