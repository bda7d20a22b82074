#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Where the engine's few log lines go; standard error until the program points it elsewhere.
using EngineLogSink = std::function<void(std::string_view line)>;

void SetEngineLogSink(EngineLogSink sink);
void EngineLog(std::string_view line);

}  // namespace engine
