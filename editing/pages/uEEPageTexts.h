#pragma once
#include "core/uResString.h"

// Texts that several kinds' pages share.
namespace eepages {
// The fields of a scale range.
inline const TResString smin{"eepages.smin", "Min"};
inline const TResString smax{"eepages.smax", "Max"};
}  // namespace eepages
