#pragma once

// The JSON model: include this one header.
//
//   JTokenPtr reply = JToken::Parse(text);          // null for blank text; throws JsonException
//   int64_t uid = reply["desk"]["owner"]["uid"]->OptLong(0);
//   int seats = reply->Get("desk.seats")->OptInt(2);  // dotted path; a missing step is none
//   for (const JTokenPtr& p : *reply["players"]->OptArray()) Show(p["name"]->OptString());
//   for (const auto& [key, value] : *reply->AsObject()) ...  // members in insertion order
//
//   JObjectPtr params = JObject::New();
//   params->Add("mv", 4660);       // JInt; int64_t gives JLong, float JFloat, double JDouble
//   params->Add("name", "象棋");    // JString (UTF-8 inside, \u escapes in the text)
//   params->Add("list", std::vector<int>{1, 2});  // JArray
//   std::string json = params->ToString();       // compact; ToFormatString() indents with tabs
//
// A member that is not there reads as a none token named by its key (never a null
// pointer), so the Opt reads give their defaults along a chain of lookups on objects.
// As reads throw JInvalidTypeException on a wrong kind, Get reads return std::optional (or
// a null pointer), Opt reads return the given default. Tokens are shared: storing a token
// in two places shares it; Copy() copies deeply. Compare tokens with `*a == *b` (`a == b`
// compares pointers).

#include "framework/json/jarray.h"
#include "framework/json/jcollection.h"
#include "framework/json/jcreate.h"
#include "framework/json/jobject.h"
#include "framework/json/json_exception.h"
#include "framework/json/json_reader.h"
#include "framework/json/json_writer.h"
#include "framework/json/jtoken_base.h"
#include "framework/json/jvalue.h"
