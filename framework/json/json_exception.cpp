/*
 * Builds the message texts of the JSON exceptions, so that the code that throws passes only the
 * varying parts.
 */
#include "framework/json/json_exception.h"

namespace xq {

// For example, op "Add", kind "Number" and name "mv" give: Try to do Add() on Number token!
// (name="mv").
JInvalidTypeException JInvalidTypeException::Operation(std::string_view op, std::string_view kind,
                                                       std::string_view name) {
  std::string text = "Try to do ";
  text.append(op).append("() on ").append(kind).append(" token! (name=\"");
  text.append(name).append("\")");
  return JInvalidTypeException(text);
}

JInvalidTypeException JInvalidTypeException::Cast(std::string_view from, std::string_view to) {
  std::string text = "Can not cast from ";
  text.append(from).append(" to ").append(to).append("!");
  return JInvalidTypeException(text);
}

// Index 3 in an array of three gives "Index 3 out of array range!" followed by the count and name.
JIndexOutOfRangeException::JIndexOutOfRangeException(long long index, long long count,
                                                     std::string_view name)
    : JsonException("Index " + std::to_string(index) + " out of array range! (count=" +
                    std::to_string(count) + ",name=\"" + std::string(name) + "\")") {}

}  // namespace xq
