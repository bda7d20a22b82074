#pragma once

// The JSON model: include this one header.
//
//   JTokenPtr reply = JToken::Parse(text);          // null for blank text; throws JsonException
//   int mode = reply["mode"]->OptInt(0);            // a missing member reads as none: gives 0
//   int64_t uid = reply->Get("desk.owner.uid")->OptLong(0);  // a missing step ends as none
//   int64_t first = reply["desk"]["players"][0]["uid"]->AsLong();  // when all are there
//   for (const JTokenPtr& p : reply["players"]->OptArray()) Show(p["name"]->OptString());
//   for (const auto& [key, value] : reply->AsObject()) ...  // members in insertion order
//   (walk the pointer, not `*ptr`: a range-for keeps only the pointer it is given alive)
//
//   JObjectPtr params = JObject::New();
//   params->Add("mv", 4660);       // JInt; int64_t gives JLong, float JFloat, double JDouble
//   params->Add("name", "象棋");    // JString (UTF-8 inside, \u escapes in the text)
//   params->Add("list", std::vector<int>{1, 2});  // JArray
//   std::string json = params->ToString();       // compact; ToFormatString() indents with tabs
//
// A member that is not there reads as a none token named by its key (never a null
// pointer), so the Opt reads give their defaults. Indexing a none (or any value) throws
// JInvalidTypeException: walk members that may be absent with Get("a.b") or OptObject().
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
