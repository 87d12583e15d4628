/*
 * Gathers step and draw costs and shows them as a block of text. The loop reports through
 * stepped() and drew(); draws are averaged over a sliding window, while steps are summed and
 * published once a span, and only drew() closes a span. Gathering goes on while the overlay is
 * hidden, so its figures are current when it is switched on.
 */
#include "desktop/dev_overlay.h"

#include <algorithm>
#include <cstdio>

#include "desktop/text_box.h"

namespace desktop {

namespace {

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

void DevOverlay::stepped(int frames, double seconds) {
  stepFrames_ += frames;
  stepSeconds_ += seconds;
}

void DevOverlay::drew(double now, double seconds, const render::DrawCounters& counters,
                      std::size_t nodes) {
  drawn_.push_back({now, seconds});
  // The entry just added is at `now`, so the loop stops there at the latest and never empties the
  // queue.
  while (drawn_.front().at < now - kSpanSeconds) {
    drawn_.pop_front();
  }
  counters_ = counters;
  nodes_ = nodes;
  // The negative start value closes a span on the very first draw. After that, 60 steps taking
  // 0.12 s in all show as 1000 * 0.12 / 60 = 2 ms; a span without steps shows 0.
  if (lastSpanStart_ < 0 || now - lastSpanStart_ >= kSpanSeconds) {
    // Steps are shown a span at a time: a frame rarely steps exactly once.
    stepShown_ = stepFrames_ > 0 ? 1000 * stepSeconds_ / stepFrames_ : 0;
    stepFrames_ = 0;
    stepSeconds_ = 0;
    lastSpanStart_ = now;
  }
}

std::vector<std::string> DevOverlay::lines() const {
  double drawSeconds = 0;
  for (const Drawn& d : drawn_) {
    drawSeconds += d.seconds;
  }
  const double drawMs =
      drawn_.empty() ? 0 : 1000 * drawSeconds / static_cast<double>(drawn_.size());
  return {
      format("%.0f fps", static_cast<double>(drawn_.size()) / kSpanSeconds),
      format("step %.3f ms", stepShown_),
      format("draw %.3f ms", drawMs),
      format("%.0f draw calls", static_cast<double>(counters_.drawCalls)),
      format("textures %.1f MB", static_cast<double>(counters_.textureBytes) / (1024.0 * 1024.0)),
      format("%.0f nodes", static_cast<double>(nodes_)),
  };
}

void DevOverlay::draw(SDL_Renderer* renderer, render::Fonts& fonts, const SDL_Rect& screen) const {
  if (!shown_) {
    return;
  }
  std::string text;
  for (const std::string& line : lines()) {
    text += (text.empty() ? "" : "\n") + line;
  }
  // Half the screen holds the longest line unbroken at any size the text is drawn.
  const int width = std::max(screen.w / 2, 120);
  const int height = std::max(screen.h / 5, 110);
  // The box sits in the lower left corner, 8 pixels from both edges.
  drawTextBox(renderer, fonts, {screen.x + 8, screen.y + screen.h - height - 8, width, height},
              {0, 0, 0, 190}, text, std::max(screen.h / 45, 10));
}

}  // namespace desktop
