/*
 * Holds one process-wide log sink, created on first use, and passes lines to it; an empty sink
 * silences the log.
 */
#include "engine/engine_log.h"

#include <iostream>
#include <utility>

namespace engine {

namespace {

EngineLogSink& Sink() {
  static EngineLogSink sink = [](std::string_view line) { std::cerr << line << '\n'; };
  return sink;
}

}  // namespace

void SetEngineLogSink(EngineLogSink sink) {
  Sink() = std::move(sink);
}

void EngineLog(std::string_view line) {
  if (Sink()) Sink()(line);
}

}  // namespace engine
