#pragma once

#include "EstimateParameters.h"
#include "EstimateTypes.h"

namespace estimate {

// The estimate under the rules in force since 2023 (a set of kind "2023"): standard need levels, the
// actual housing costs of the grace period, the bands of earned income and the asset allowances of
// the set, computed in whole cents.
EstimateResult ComputeCurrentEstimate(const EstimateInput& input, const ParameterSet& parameters);

} // namespace estimate
