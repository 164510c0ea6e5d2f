#pragma once
// Internal to engine_data (includes nlohmann/json, which is linked
// privately): reading, parsing and base-template merging of scene files.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldNode.h"

namespace engine::scenefile {

using Json = nlohmann::ordered_json;

// An asset path ("Assets/...", ".json" optional) as its file; other paths as given.
std::string ResolveFileArg(const std::string& file);
bool ReadText(const std::string& file, std::string& out);
// Parses JSON; on failure `error` is the one line to report.
bool Parse(const std::string& text, const std::string& display, Json& out, std::string& error);
FieldNode JsonToNode(const Json& j);
// Replaces a template root `object` that names a "base" by the expanded
// base with `object` merged in. `chain` lists the files being expanded
// (display names), for cycle detection.
bool ExpandBase(Json& object, const std::string& display, std::vector<std::string>& chain, std::string& error);

} // namespace engine::scenefile
