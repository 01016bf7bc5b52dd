// The text form of a place catalogue (README.md), read by featgen.
#ifndef FEATGEN_FEATURETEXT_H
#define FEATGEN_FEATURETEXT_H

#include <cstdint>
#include <string>
#include <vector>

#include "Features.h"

namespace featgen {

// Parse: the type and places of a text; each error is "<name>:<line>: <message>" in errors.
bool Parse(const std::string& text, const std::string& name, uint16_t& type, std::vector<FeatureRecord>& places,
           std::string& errors);

}  // namespace featgen

#endif  // FEATGEN_FEATURETEXT_H
