#pragma once
// Immediate-mode labels: components call Label from OnDrawImmediate (which the app runs through
// World::DrawImmediate each frame), the renderer reads the list and calls Clear after drawing it.
// Labels made in an earlier frame are dropped when the first label of a new frame comes, so a run
// with no renderer never piles them up. Text is kept in one reused buffer: a steady frame
// allocates nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

struct ImmediateLabel {
  Rect ScreenRect;        // pixels from the bottom-left of the Screen
  std::string_view Text;  // valid until the next Label or Clear
  engine::Color Color;
  int FontSize;  // pixels
  TextAlignment Alignment;
};

class ImmediateGui {
 public:
  static void Label(Rect screenRect, std::string_view text, Color color = Color::White, int fontSize = 24,
                    TextAlignment alignment = TextAlignment::TopLeft);

  static size_t Count();
  // An index past Count() is reported and gives an empty label.
  static ImmediateLabel At(size_t index);
  static void Clear();

 private:
  struct Entry {
    Rect rect;
    size_t offset, length;
    engine::Color color;
    int fontSize;
    TextAlignment alignment;
  };
  struct State {
    std::vector<Entry> entries;
    std::string text;
    unsigned long long frame = 0;
  };
  static State& state();
};

}  // namespace engine
