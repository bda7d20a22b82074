#pragma once
// A log sink that hands every line to two others: the driver's capture, which the wait
// commands read, and the standard error of the program.

#include <memory>
#include <utility>

#include "runtime/core/log.h"

namespace xq {

class LogTee final : public rt::LogSink {
 public:
  LogTee(std::shared_ptr<rt::LogSink> first, std::shared_ptr<rt::LogSink> second)
      : first_(std::move(first)), second_(std::move(second)) {}
  void Write(const rt::LogLine& line) override {
    if (first_) first_->Write(line);
    if (second_) second_->Write(line);
  }

 private:
  std::shared_ptr<rt::LogSink> first_, second_;
};

}  // namespace xq
