#pragma once
// A record's or a component's fields as text, one "name: value" line a field in the order its
// field list gives them: what a debug panel shows. References show as "set", "gone" or "none".
#include <functional>
#include <string>

#include "platform/runtime/Fields.h"

namespace engine {

std::string FieldText(const std::function<void(FieldVisitor&)>& fields);

template <class T>
std::string FieldTextOf(T& record) {
  return FieldText([&record](FieldVisitor& v) { record.Fields(v); });
}

}  // namespace engine
