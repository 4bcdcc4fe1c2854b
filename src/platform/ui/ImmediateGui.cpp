/*
 * Gathers one frame's labels in static storage: Label appends the text to a shared buffer, and At
 * cuts a view back out of it.
 */
#include "platform/ui/ImmediateGui.h"

#include <string>

#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace engine {

ImmediateGui::State& ImmediateGui::state() {
  static State s;
  return s;
}

void ImmediateGui::Label(Rect screenRect, std::string_view text, Color color, int fontSize, TextAlignment alignment) {
  State& s = state();
  // Only Label compares frames, so Count and At keep giving the earlier frame's labels until then.
  if (s.frame != Time::FrameCount()) {
    Clear();
    s.frame = Time::FrameCount();
  }
  // Stores an offset, not a view, because the buffer may move as it grows; "ab" then "cde" get
  // offsets 0 and 2.
  s.entries.push_back({screenRect, s.text.size(), text.size(), color, fontSize, alignment});
  s.text.append(text);
}

size_t ImmediateGui::Count() { return state().entries.size(); }

ImmediateLabel ImmediateGui::At(size_t index) {
  const State& s = state();
  if (index >= s.entries.size()) {
    Log::Error("ImmediateGui::At: label " + std::to_string(index) + " asked for, but there are " +
               std::to_string(s.entries.size()));
    return {Rect{}, std::string_view{}, Color::Clear, 0, TextAlignment::TopLeft};
  }
  const Entry& e = s.entries[index];
  return {e.rect, std::string_view(s.text).substr(e.offset, e.length), e.color, e.fontSize, e.alignment};
}

void ImmediateGui::Clear() {
  state().entries.clear();
  state().text.clear();
}

}  // namespace engine
