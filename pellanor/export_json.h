// The JSON of `pellanor export`, as an object the measured export adds to
// before it is written.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"
#include "pellanor/response.h"

namespace pellanor {

// "program", "design", "values", "frequencies" and "responses".
nlohmann::ordered_json ExportJson(const CrossoverSetup& setup, const ComponentValues& values,
                                  const ResponseSet& set);
// The text: indented by two, a value that is not a number as null.
std::string JsonDump(const nlohmann::ordered_json& j);

}  // namespace pellanor
