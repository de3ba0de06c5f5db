#pragma once
#include <cstdint>

// The item (curve, axis, colour number) an indexed accessor works on. File
// entries and property entries set it to their entry's index before every
// accessor call, so one getter/setter pair serves a numbered family of keys.
// It belongs to the element base, which includes this header.
inline uint32_t IndexedPropertyIndex = 0;
