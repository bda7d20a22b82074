#pragma once

namespace xq {

class JsonLiteDB;

// A feature's tables, read from the table database when its model starts.
class BaseConfig {
 public:
  virtual ~BaseConfig() = default;
  virtual void InitConfig(const JsonLiteDB& /*db*/) {}
};

}  // namespace xq
